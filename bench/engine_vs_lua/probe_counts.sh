#!/bin/bash
# Instructions per statement of each one-statement probe (probes.cpp) beyond the loop with "x = j" in its place:
# callgrind counts each probe's whole process at two round counts, so that start-up and compile fall out, and the
# loop's own count is taken off.
#   bench/engine_vs_lua/probe_counts.sh BUILD_FOLDER [PROBE_INDEX ...]
set -euo pipefail
program="$1/bench/engine_vs_lua"
shift
low=200
high=400
count() {  # instructions of probe $1 at $2 rounds
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "$program" "--probe=$1,$2" >/dev/null 2>&1
    grep '^summary:' "$out" | awk '{print $2}'
    rm -f "$out"
}
per_pass() {  # instructions of one pass of probe $1's loop
    local a b
    a=$(count "$1" $low)
    b=$(count "$1" $high)
    echo "scale=2; ($b - $a) / (($high - $low) * 1000)" | bc
}
names=$("$program" --probe-names)
loop=$(per_pass 0)
indexes=("$@")
if [ ${#indexes[@]} -eq 0 ]; then indexes=($(seq 1 $(($(echo "$names" | wc -l) - 1)))); fi
for i in "${indexes[@]}"; do
    pass=$(per_pass "$i")
    printf '%-36s %8s\n' "$(echo "$names" | sed -n "$((i + 1))p")" "$(echo "scale=1; ($pass - $loop) / 1" | bc)"
done
