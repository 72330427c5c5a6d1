#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (and its check of float-to-int conversions
# that overflow, which it leaves out otherwise) into build-asan/ (Debug) and runs every test there under one virtual
# display and no audio device, twice over: each test in a process of its own, and each test program whole in parts
# of consecutive tests, the play tests among them (see scripts/test.sh). Any report fails its test; the leaks of
# system libraries that are not ours are suppressed (tests/sanitizers/lsan.supp).
# Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
flags='-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow'
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOIDREND_WERROR=ON -DVOIDREND_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
export SDL_AUDIODRIVER=dummy
# The sanitizer's own record of dynamic thread-local blocks is not kept (intercept_tls_get_addr=0): with this C
# library it can take a heap block that lies 16 bytes past a page boundary for an old library's thread header and
# crash the leak check at exit ("Tracer caught signal 11") in any program that loads a library with thread-local
# data, such as the graphics driver's. The leak check still reaches those blocks, as the dynamic linker made them.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/../tests/sanitizers/lsan.supp:print_suppressions=0"
# UndefinedBehaviorSanitizer halts at its first report (the code is built not to recover, and halt_on_error holds
# for code built otherwise, such as flags given to CMake here), so a report fails the test it happens in.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 3000
