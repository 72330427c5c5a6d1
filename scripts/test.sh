#!/usr/bin/env bash
# Sets everything up, builds, and runs every test under one virtual display and no audio device: each test program
# runs whole, cut into parts of consecutive tests that CTest spreads over the cores, each part in one process, so
# that a test leaving state behind for the next one fails the run; each suite of play tests is a part of its own.
# (`ctest` in build/ runs these parts and also each test in a process of its own.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
export SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 1500 --label-exclude each
