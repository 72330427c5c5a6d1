#!/bin/sh
# The floors checked at link level: no library of a game floor refers to a symbol that only a library of a higher
# floor defines. Arguments: the nm program, then the floors' static libraries bottom up. For each library, the
# global symbols it leaves undefined, less those it or a lower library defines, must not be defined above it.
# The archives are read, not the build folder's objects, so an object left over from a removed source counts for
# nothing.
set -eu
[ $# -ge 3 ] || { echo "usage: floor_symbols.sh NM LIBRARY LIBRARY..." >&2; exit 2; }
nm=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count=0
for library in "$@"; do
    [ -f "$library" ] || { echo "no library $library" >&2; exit 2; }
    count=$((count + 1))
    # Global definitions (weak and unique ones too); posix format: name, type, value, size.
    "$nm" --defined-only --format=posix "$library" | awk 'NF >= 2 && $2 ~ /^[A-TV-Zuvw]$/ { print $1 }' |
        sort -u >"$work/defined.$count"
    "$nm" --undefined-only --format=posix "$library" | awk 'NF >= 2 { print $1 }' | sort -u >"$work/undefined.$count"
done

status=0
index=0
for library in "$@"; do
    index=$((index + 1))
    : >"$work/below"
    : >"$work/above"
    floor=0
    while [ $floor -lt $count ]; do
        floor=$((floor + 1))
        if [ $floor -le $index ]; then cat "$work/defined.$floor" >>"$work/below"; else cat "$work/defined.$floor" >>"$work/above"; fi
    done
    sort -u -o "$work/below" "$work/below"
    sort -u -o "$work/above" "$work/above"
    comm -23 "$work/undefined.$index" "$work/below" | comm -12 - "$work/above" >"$work/upward"
    if [ -s "$work/upward" ]; then
        echo "$(basename "$library") refers to symbols defined only on a higher floor:"
        c++filt <"$work/upward" | sed 's/^/    /'
        status=1
    fi
done
[ $status -eq 0 ] && echo "$count floor libraries: no symbol refers upward"
exit $status
