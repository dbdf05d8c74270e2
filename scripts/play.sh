#!/usr/bin/env bash
# Build the game and open it (the bundled demo game, or the GAME.json given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target quarterturn
exec build/release/quarterturn play "$@"
