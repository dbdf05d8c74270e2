#!/usr/bin/env bash
# Build one libFuzzer harness and run it for a given time, seeded from the bundled content.
# Usage: fuzz/run.sh NAME SECONDS      NAME: scene | game | script | script_run | settings | tool_args
# Corpus: build-fuzz/corpus/NAME (kept between runs); crashes: build-fuzz/artifacts/NAME/.
# Extra libFuzzer flags may follow, e.g. fuzz/run.sh scene 600 -jobs=2.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
name=${1:?usage: fuzz/run.sh NAME SECONDS}
seconds=${2:?usage: fuzz/run.sh NAME SECONDS}
shift 2
case $name in scene | game | script | script_run | settings | tool_args) ;; *)
  echo "unknown harness $name (scene, game, script, script_run, settings, tool_args)" >&2
  exit 2
  ;;
esac

build=$root/build-fuzz
mkdir -p "$build"
# Several harnesses may start at once: one build at a time.
(
  flock 9
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQT_BUILD_FUZZ=ON \
      -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCH=OFF -DQT_BUILD_PLAYER=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j4 --target "fuzz_$name"
) 9>"$build/.build.lock"

# Seeds are copied from the content at run time, so nothing large lives in the repository.
corpus=$build/corpus/$name
seeds=$build/seeds/$name
artifacts=$build/artifacts/$name
rm -rf "$seeds"
mkdir -p "$corpus" "$seeds" "$artifacts"
sources=("$root/content" "$root/tests/scenes" "$root/../shared/examples")
copy_seeds() { # copy_seeds FIND-ARGS...
  local n=0
  for d in "${sources[@]}"; do
    [ -d "$d" ] || continue
    while IFS= read -r -d '' f; do
      cp "$f" "$seeds/$n-$(basename "$f")"
      n=$((n + 1))
    done < <(find "$d" -type f "$@" -print0)
  done
}
case $name in
scene) copy_seeds -name '*.json' ! -name 'game.json' ;;
game) copy_seeds -name 'game.json' ;;
script) copy_seeds -name '*.script' ;;
script_run)
  copy_seeds -name '*.script'
  # Lines that fit the harness's own scene (Cam, Box, A, B, Turn, Menu).
  printf 'frames 2\ntap @Box\nseconds 0.2\nexpect log "timer"\ninspect @Box\n' >"$seeds/box"
  printf 'call @Menu SettingsMenu.SetVolume 0.5\nexpect mixer.volume ~= 0.5\nrestart\n' >"$seeds/menu"
  printf 'press @A\nmove @B\nrelease\nframes 3\nexpect @Turn exists == true\n' >"$seeds/drag"
  printf 'setting Save 3\nload 0\nframes 1\nexpect setting Save == 3\n' >"$seeds/setting"
  ;;
tool_args)
  # A first byte even: the solver's options; odd: a recording's name, then input events.
  printf '0--dt 0.1\n--max-states 4\n' >"$seeds/dt"
  printf '0--dt 1e-300\n' >"$seeds/tiny-dt"
  printf '0--scene\n--first\n' >"$seeds/empty-scene"
  printf '0--out level.scene.json\n' >"$seeds/out-input"
  printf '0--out to_elsewhere\n--first\n' >"$seeds/out-link"
  printf '0--out missing/x.script\n' >"$seeds/out-missing"
  printf '1r.script\n\x00\x50\x50\n\x01\x50\x50\n\x02\x00\x00\n\x03\n\x04\x10\x10\n\x05\n' >"$seeds/record"
  printf '1to_level\n\x00\n' >"$seeds/record-input"
  printf '1to_elsewhere\n\x00\x01\x02\n' >"$seeds/record-link"
  ;;
settings)
  printf '{}\n' >"$seeds/empty"
  printf '{\n  "Save": 3,\n  "music": 1\n}\n' >"$seeds/two"
  printf '{"a": -2147483648, "b": 2147483647, "c": 0}' >"$seeds/limits"
  printf '{"a": 1.5}' >"$seeds/float"
  printf '{"a": 1} trailing' >"$seeds/trailing"
  printf '{"a\\u00e9\\ud83d\\ude00": 1}' >"$seeds/unicode"
  ;;
esac

# The harnesses' scratch folders (and those of any child a -fork or -jobs run starts, or of one
# killed at its time limit) go under one folder of this run, removed however the run ends.
scratch=$(mktemp -d "$build/scratch-$name-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch "$build/fuzz/fuzz_$name" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=10 \
  -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@"
