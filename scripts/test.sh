#!/usr/bin/env bash
# Build and run every test: the normal build, the AddressSanitizer + UBSan build, then the web
# build (the runner under node against the native one, the page in a headless browser).
# Usage: scripts/test.sh [--no-sanitize] [--no-web]
# QT_SKIP_WEB=1 also skips the web stage (quick local runs; CI never sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=1
web=1
for a in "$@"; do
  case $a in
  --no-sanitize) sanitize=0 ;;
  --no-web) web=0 ;;
  *) echo "usage: scripts/test.sh [--no-sanitize] [--no-web]" >&2; exit 2 ;;
  esac
done
if [ "${QT_SKIP_WEB:-0}" = 1 ]; then web=0; fi
if [ "${CI:-}" = true ]; then web=1; fi
scripts/setup.sh

jobs=${QT_JOBS:-$(nproc)}
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Benchmarks build with the release tree; each case runs once, minimal, to prove it still works.
if [ -x build/release/bench/qt_bench ]; then
  build/release/bench/qt_bench --benchmark_min_time=0.001 >/dev/null
fi
if [ "$sanitize" -eq 1 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQT_SANITIZE=ON -DQT_BUILD_BENCH=OFF
fi
if [ "$web" -eq 1 ]; then
  tests/web/run.sh build/release/quarterturn
fi
