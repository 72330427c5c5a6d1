#!/usr/bin/env bash
# Configures and builds everything (game folder, engine libraries, data set, tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build -j "$(nproc)"
