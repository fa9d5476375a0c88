# Sourced by ./run demo --server: a private PostgreSQL cluster for the demo.
# initdb into a temporary folder, its Unix socket there and no TCP port, run as
# the user postgres when started by root; the demo's language file is copied
# into database "demo" with `sprachdatei kopieren`, and a copy of the demo's
# INI file names the server in section [Daten]. The cluster is stopped and
# its folder removed when the script ends.
#
# demo_server_starten BUILD_FOLDER: sets DEMO_INI to the INI file to use.

demo_server_starten() {
    local bau=$1 bin benutzer
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bin" ]; then
        echo "No PostgreSQL server programs (Debian package postgresql)." >&2
        exit 2
    fi
    DEMO_SERVER_ORDNER=$(mktemp -d)
    benutzer=$(id -un)
    local als=()
    if [ "$(id -u)" -eq 0 ]; then
        benutzer=postgres
        chown postgres: "$DEMO_SERVER_ORDNER"
        als=(runuser -u postgres --)
    fi
    DEMO_SERVER_ALS=("${als[@]}")
    DEMO_SERVER_BIN=$bin
    trap demo_server_stoppen EXIT
    # An interrupted run ends through the EXIT trap, which stops the cluster.
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
    # Each step ends the script on failure (the EXIT trap stops the cluster),
    # also where the caller does not run under set -e.
    (cd "$DEMO_SERVER_ORDNER" && "${als[@]}" "$bin/initdb" -D "$DEMO_SERVER_ORDNER/daten" -U "$benutzer" -A trust \
        -E UTF8 --locale=C.UTF-8 --no-sync >/dev/null) || demo_server_fehler "initdb failed"
    (cd "$DEMO_SERVER_ORDNER" && "${als[@]}" "$bin/pg_ctl" -D "$DEMO_SERVER_ORDNER/daten" -w -l "$DEMO_SERVER_ORDNER/server.log" \
        -o "-c listen_addresses='' -k '$DEMO_SERVER_ORDNER'" start >/dev/null) \
        || demo_server_fehler "the server does not start: $(cat "$DEMO_SERVER_ORDNER/server.log" 2>/dev/null)"
    # mktemp's names hold neither quotes nor backslashes; TMPDIR may hold blanks.
    local verbindung="host='$DEMO_SERVER_ORDNER' user=$benutzer"
    "$bin/psql" -X -q -d "$verbindung dbname=postgres" -c "CREATE DATABASE demo" || demo_server_fehler "CREATE DATABASE failed"
    "$bau/tools/sprachdatei/sprachdatei" kopieren "$bau/tools/demo/daten/DemoSpr.MDB" "$verbindung dbname=demo" \
        || demo_server_fehler "the language file was not copied to the server"
    DEMO_INI=$DEMO_SERVER_ORDNER/Demo.ini
    { cat "$bau/tools/demo/daten/Demo.ini"; printf '\n[Daten]\nServer=%s dbname=demo\n' "$verbindung"; } > "$DEMO_INI"
    echo "Demo against the PostgreSQL server at $DEMO_SERVER_ORDNER (database demo)"
}

demo_server_fehler() {
    echo "$1" >&2
    exit 1
}

demo_server_stoppen() {
    if [ -n "${DEMO_SERVER_ORDNER:-}" ]; then
        (cd "$DEMO_SERVER_ORDNER" && "${DEMO_SERVER_ALS[@]}" "$DEMO_SERVER_BIN/pg_ctl" -D "$DEMO_SERVER_ORDNER/daten" \
            -m fast -w stop >/dev/null) || true
        rm -rf "$DEMO_SERVER_ORDNER"
    fi
}
