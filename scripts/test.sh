#!/usr/bin/env bash
# Sets everything up, builds, and runs every test with CTest under one virtual display and no audio device; then
# runs the game's and the engine's test programs again, each whole in one process with the environment CTest
# gives them, so that a test leaving state behind for the next one fails the run too.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
bash scripts/setup.sh
bash scripts/build.sh
cd build
game_dir="$PWD/voidrend"
export SDL_AUDIODRIVER=dummy
display=(xvfb-run -a -s "-screen 0 1280x1024x24")
status=0
"${display[@]}" ctest --output-on-failure -j "$(nproc)" --timeout 600 || status=1

# Runs a test program whole in its CTest working folder and says how long it took.
run_whole() {
    local folder=$1 program=$2
    shift 2
    local started=$SECONDS
    if (cd "$folder" && env "$@" "${display[@]}" "./$program"); then
        echo "$program as one process: passed in $((SECONDS - started)) s"
    else
        echo "$program as one process: FAILED after $((SECONDS - started)) s"
        status=1
    fi
}
run_whole tests game_tests GAME_DIR="$game_dir" SOURCE_DIR="$source_dir"
run_whole tests/engine engine_tests KESTREL_DIR="$game_dir" SOURCE_DIR="$source_dir"
exit $status
