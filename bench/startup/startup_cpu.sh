#!/usr/bin/env bash
# The processor time the game uses before its first frame: runs the built game (build folder given, default
# build-release) RUNS times (default 5) in a virtual display without sound, each until the first frame it
# presents, and prints each run's figure. Arguments after the build folder go to the game (e.g. -kenzdebug, whose
# first frame is the title menu's, after every start-up step). FIRST_FRAME_EXIT_AT=N measures the Nth frame instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
shift || true
game="$build/voidrend"
shim="$PWD/$build/bench/startup/libfirst_frame_exit.so"
[[ -x "$game/voidrend" && -f "$shim" ]] || { echo "build $build's targets voidrend and first_frame_exit first" >&2; exit 1; }
for ((run = 1; run <= ${RUNS:-5}; run++)); do
    (cd "$game" && SDL_AUDIODRIVER=dummy LD_PRELOAD="$shim" xvfb-run -a ./voidrend "$@" 2>&1 >/dev/null | grep '^frame ')
done
