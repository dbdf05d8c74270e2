#!/usr/bin/env bash
# Build and run every test: the normal build, then the AddressSanitizer + UBSan build.
# Usage: scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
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
if [ "${1:-}" != "--no-sanitize" ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQT_SANITIZE=ON -DQT_BUILD_BENCH=OFF
fi
