#!/usr/bin/env bash
# Sets everything up, builds, and starts the game from its own folder (build/voidrend). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build/voidrend
exec ./voidrend "$@"
