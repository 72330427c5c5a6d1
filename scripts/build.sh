#!/usr/bin/env bash
# Configures and builds everything (game folder, engine libraries, data set, tests) into build/, warnings as
# errors.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DVOIDREND_WERROR=ON "$@" >/dev/null
cmake --build build -j "$(nproc)"
