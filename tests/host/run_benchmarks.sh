#!/usr/bin/env bash
# The run script's benchmark loop: every benchmark runs, also after one that
# failed or ran out of time; those are named at the end and make the status
# non-zero, while a missed target does not. A benchmark over the time limit
# gets SIGTERM and can clean up. A folder without benchmarks is a failure.
set -euo pipefail
. "$1"
wurzel=$(mktemp -d)
trap 'rm -rf "$wurzel"' EXIT

# bench NAME SKRIPT: a fake benchmark in $ordner running the shell lines given.
bench() {
    printf '#!/usr/bin/env bash\n%s\n' "$2" > "$ordner/$1"
    chmod +x "$ordner/$1"
}

fehler=0
pruefe() {  # pruefe TEXT DATEI MUSTER: the file holds (or, with "!" first, lacks) the line pattern.
    local sollFehlen=0
    if [ "$1" = "!" ]; then sollFehlen=1; shift; fi
    if grep -qE -- "$3" "$2"; then
        [ "$sollFehlen" -eq 0 ] && return 0
    else
        [ "$sollFehlen" -eq 1 ] && return 0
    fi
    echo "FAIL ($fall): $1"
    echo "--- $2:"; cat "$2"
    fehler=1
}

# Runs the loop over $ordner; its status in $status, its output in $wurzel/aus and $wurzel/fehler.
laufe() {
    status=0
    BENCH_SEKUNDEN=${BENCH_SEKUNDEN:-20} benchmarks "$ordner" >"$wurzel/aus" 2>"$wurzel/fehler" || status=$?
}

# 1. Mixed: one passes, one fails in the middle, one runs over the time limit
#    (and cleans up on SIGTERM), the last passes with a missed target.
fall=gemischt
ordner=$wurzel/$fall
mkdir -p "$ordner/bench_a_autogen"
bench bench_a 'echo "a heading"; echo "  = a figure: ours 1.0 ns, reference 2.0 ns, ratio 0.50, target <= 2: met"'
bench bench_b 'echo "b ran"; exit 3'
bench bench_c "trap 'kill \"\$schlaf\"; touch \"$ordner/c-aufgeraeumt\"; exit 143' TERM
echo 'c ran'
sleep 30 >/dev/null & schlaf=\$!
wait"
bench bench_d 'echo "d ran"; echo "2. Row two, 5 rounds (ns per lookup):"; echo "  ours   3.0 ns"
echo "  ratio 3.0   (target <= 1.0)"; echo "  = d figure: ours 3.0 ns, reference 1.0 ns, ratio 3.00, no target"'
BENCH_SEKUNDEN=2 laufe
[ "$status" -ne 0 ] || { echo "FAIL ($fall): status 0 although two benchmarks failed"; fehler=1; }
pruefe "every benchmark runs after a failure" "$wurzel/aus" '^d ran$'
pruefe "the one over the limit ran" "$wurzel/aus" '^c ran$'
pruefe "the one over the limit got SIGTERM and cleaned up" <(ls "$ordner") '^c-aufgeraeumt$'
pruefe "failures named at the end" "$wurzel/fehler" '^Failed: bench_b \(exit status 3\) bench_c \(stopped after 2 s\)$'
pruefe ! "a missed target is no failure" "$wurzel/fehler" 'bench_d'
pruefe ! "a passing benchmark is no failure" "$wurzel/fehler" 'bench_a'
pruefe ! "the build system's folders are not run" "$wurzel/aus" 'autogen'
pruefe "figure lines gathered" "$wurzel/aus" '^bench_a: = a figure: ours 1\.0 ns, reference 2\.0 ns, ratio 0\.50, target <= 2: met$'
pruefe "other target lines gathered after their heading" "$wurzel/aus" '^bench_d: 2\. Row two, 5 rounds \| ratio 3\.0 \(target <= 1\.0\)$'
pruefe ! "only figure and target lines gathered" "$wurzel/aus" '^bench_d: .*ours   3'
pruefe ! "only figure and target lines gathered" "$wurzel/aus" '^bench_d: d ran' 
pruefe "figures without a target gathered" "$wurzel/aus" '^bench_d: = d figure: .*no target$'
pruefe "wall time of each" "$wurzel/aus" '^bench_c +[0-9]+ s$'

# 2. All pass: status 0, nothing named.
fall=alle
ordner=$wurzel/$fall
mkdir -p "$ordner"
bench bench_a 'echo "  = a figure: ours 5.0 ns, reference 1.0 ns, ratio 5.00, target <= 2: MISSED"'
bench bench_b 'echo "b ran"'
laufe
[ "$status" -eq 0 ] || { echo "FAIL ($fall): status $status"; cat "$wurzel/fehler"; fehler=1; }
pruefe ! "nothing named" "$wurzel/fehler" 'Failed'
pruefe "both ran" "$wurzel/aus" '^b ran$'

# 3. No benchmark at all (a build that made none): a failure, not an empty success.
fall=leer
ordner=$wurzel/$fall
mkdir -p "$ordner/bench_x_autogen"
laufe
[ "$status" -ne 0 ] || { echo "FAIL ($fall): status 0 without a benchmark"; fehler=1; }
pruefe "said so" "$wurzel/fehler" '^No benchmarks in '

[ "$fehler" -eq 0 ] && echo ok
exit "$fehler"
