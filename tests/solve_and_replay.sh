#!/bin/sh
# Solve one level of a game by touch alone (no keys) and replay the printed script with
# `quarterturn test`. The search stops at its first answer (still the shortest: it is
# breadth-first), which keeps this cheap.
# Usage: solve_and_replay.sh QUARTERTURN GAME.json SCENE OUT.script
set -eu
bin=$1 game=$2 scene=$3 out=$4
mkdir -p "$(dirname "$out")"
# The test's own timeout bounds the search (the sanitizer build steps several times slower).
"$bin" solve "$game" --scene "$scene" --touch-only --first --max-seconds 1100 --out "$out"
"$bin" test "$out" >/dev/null
