#!/usr/bin/env bash
# Runs one part of a test program in one process. The program's tests that match FILTER are cut, in the order the
# program runs them, into PARTS runs of consecutive tests of about equal number; part PART runs its own tests and
# then the first test of the next part. So the parts together run every test, and every test runs in the same
# process right after the test before it, as in a run of the whole program: a test leaving state behind for the
# next one fails its part.
# Usage: test_part.sh PROGRAM FILTER PART PARTS (PART counts from 1)
set -euo pipefail
program=$1 filter=$2 part=$3 parts=$4

# The program's tests, one full name (Suite.Name) a line, in the order it runs them; disabled tests, which the
# program lists but does not run, are left out.
list_tests() {
    "$program" --gtest_list_tests "--gtest_filter=$1" |
        awk '/^[^ ]/ { suite = $1; next } suite !~ /^DISABLED_/ && $1 !~ /^DISABLED_/ { print suite $1 }'
}
mapfile -t every < <(list_tests '*')
mapfile -t chosen < <(list_tests "$filter")
count=${#chosen[@]}
first=$(((part - 1) * count / parts))
last=$((part * count / parts - 1))
if ((last < first)); then
    echo "No tests in part $part of $parts of $(basename "$program") ($count tests match $filter)."
    exit 0
fi
end=$last
((part < parts && end + 1 < count)) && end=$((last + 1))

# The filter names a suite as Suite.* where the part holds all its tests, and its tests one by one elsewhere, so
# that it stays short.
part_filter=$(awk '
    { suite = $0; sub(/\..*/, "", suite) }
    NR == FNR { names[++n] = $0; mine[suite]++; next }
    { total[suite]++ }
    END {
        for (i = 1; i <= n; i++) {
            suite = names[i]; sub(/\..*/, "", suite)
            if (mine[suite] < total[suite]) item = names[i]
            else if (!(suite in written)) { item = suite ".*"; written[suite] = 1 }
            else continue
            printf "%s%s", (out++ ? ":" : ""), item
        }
    }' <(printf '%s\n' "${chosen[@]:first:end-first+1}") <(printf '%s\n' "${every[@]}"))

echo "Part $part of $parts of $(basename "$program"): tests $((first + 1)) to $((last + 1)) of the $count matching" \
     "$filter$( ((end > last)) && echo ", then test $((end + 1)) (${chosen[end]})")."
# A test that skips itself here may need a process of its own (one that binds a library, say, skips once an
# earlier test has bound it): each skipped test runs again alone.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$program" "--gtest_filter=$part_filter" | tee "$output" || status=1
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$output")
if [ "${ran:-0}" -ne $((end - first + 1)) ]; then
    echo "Part $part of $parts of $(basename "$program") ran ${ran:-no} tests instead of $((end - first + 1))."
    status=1
fi
for test in $(sed -n 's/^\[  SKIPPED \] \([^ ]*\) (.*$/\1/p' "$output"); do
    echo "Running $test again in a process of its own, as it skipped itself in the part."
    "$program" "--gtest_filter=$test" || status=1
done
exit $status
