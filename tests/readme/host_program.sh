#!/bin/sh
# The README's host program, as a newcomer copies it: the first C block of README.md, built against the public
# header and the full edition, must run and print its three lines. Arguments: the source folder, the folder of
# libkestrel.so, the C compiler, then the C flags of the build (a sanitized engine needs its runtime in the host).
set -eu
[ $# -ge 3 ] || { echo "usage: host_program.sh SOURCE_DIR LIBRARY_DIR CC [CFLAGS]" >&2; exit 2; }
source_dir=$1 library_dir=$2 cc=$3 cflags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^```c$/ { inside = 1; next } /^```$/ { if (inside) exit } inside' "$source_dir/README.md" > "$work/hello.c"
[ -s "$work/hello.c" ] || { echo "README.md has no C block" >&2; exit 1; }
# shellcheck disable=SC2086 # the flags are a list
"$cc" $cflags -std=c11 -Wall -Wextra -Werror "$work/hello.c" -I"$source_dir/engine/include" -L"$library_dir" \
  -lkestrel -Wl,-rpath,"$library_dir" -o "$work/hello"
(cd "$work" && ./hello) > "$work/output"
printf 'Hello 7\nHello 14\nHello 21\n' | diff -u - "$work/output"
