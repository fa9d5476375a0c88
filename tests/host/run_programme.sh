#!/usr/bin/env bash
# The run script runs every fuzz target and benchmark: the runnable regular
# files of a folder, never the build system's folders (fuzz_x_autogen) and
# never files without the execute bit.
set -euo pipefail
. "$1"
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
mkdir "$ordner/fuzz_a_autogen" "$ordner/fuzz_z_autogen"
printf '#!/bin/sh\n' > "$ordner/fuzz_a"
printf '#!/bin/sh\n' > "$ordner/fuzz_b"
printf 'x\n' > "$ordner/fuzz_c.cmake"
printf '#!/bin/sh\n' > "$ordner/bench_d"
chmod +x "$ordner/fuzz_a" "$ordner/fuzz_b" "$ordner/bench_d"
ln -s "$ordner/fuzz_a_autogen" "$ordner/fuzz_y"
erwartet=$(printf '%s\n' "$ordner/fuzz_a" "$ordner/fuzz_b")
gefunden=$(programme "$ordner" fuzz_)
if [ "$gefunden" != "$erwartet" ]; then
    echo "expected:"; echo "$erwartet"; echo "found:"; echo "$gefunden"
    exit 1
fi
[ "$(programme "$ordner" bench_)" = "$ordner/bench_d" ]
[ -z "$(programme "$ordner/fehlt" fuzz_)" ]
echo ok
