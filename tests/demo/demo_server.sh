#!/usr/bin/env bash
# ./run demo --server: the private cluster accepts the demo's language file on
# its socket and names it in the INI copy; it is stopped and its folder removed
# when the script ends, also when copying the language file fails.
# Arguments: tools/demo/server.sh
set -euo pipefail
skript=$1
wurzel=$(mktemp -d)/"mit Leerzeichen"
mkdir "$wurzel"
trap 'rm -rf "$(dirname "$wurzel")"' EXIT
chmod 755 "$(dirname "$wurzel")" "$wurzel"   # the server, run as postgres, makes its folder in here
export TMPDIR=$wurzel/tmp
mkdir "$TMPDIR"
chmod 1777 "$TMPDIR"

# A build folder whose language-file tool checks that the server takes a
# connection, or fails.
bau=$wurzel/bau
mkdir -p "$bau/tools/sprachdatei" "$bau/tools/demo/daten"
printf '[Sprache]\nName=Demo\n' > "$bau/tools/demo/daten/Demo.ini"
werkzeug=$bau/tools/sprachdatei/sprachdatei
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

# laeuft FOLDER: true while a server runs on the cluster in FOLDER.
laeuft() { [ -n "$(ls -A "$TMPDIR")" ] && pgrep -f -- "-D $TMPDIR/" >/dev/null; }

printf '#!/bin/sh\n[ "$1" = kopieren ] && exec "%s/psql" -X -q -d "$3" -c "CREATE TABLE probe (x int)"\n' "$bin" > "$werkzeug"
chmod +x "$werkzeug"
ergebnis=$( (
    . "$skript"
    demo_server_starten "$bau" >/dev/null
    grep -q "^Server=host='$DEMO_SERVER_ORDNER' user=[a-z]* dbname=demo\$" "$DEMO_INI" || { echo "INI:"; cat "$DEMO_INI"; exit 3; }
    "$bin/psql" -X -q -At -d "$(sed -n 's/^Server=//p' "$DEMO_INI")" -c "SELECT count(*) FROM probe" || exit 4
    laeuft || { echo "no server"; exit 5; }
) ) || { echo "success path failed: $ergebnis"; exit 1; }
[ "$ergebnis" = 0 ] || { echo "unexpected: $ergebnis"; exit 1; }
[ -z "$(ls -A "$TMPDIR")" ] || { echo "cluster folder left after success: $(ls "$TMPDIR")"; exit 1; }

printf '#!/bin/sh\nexit 7\n' > "$werkzeug"
if ( . "$skript"; demo_server_starten "$bau" >/dev/null 2>&1 ); then
    echo "a failed copy was reported as success"
    exit 1
fi
[ -z "$(ls -A "$TMPDIR")" ] || { echo "cluster folder left after failure: $(ls "$TMPDIR")"; exit 1; }
! pgrep -f -- "-D $TMPDIR/" >/dev/null || { echo "server left running after failure"; exit 1; }
echo ok
