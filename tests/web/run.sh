#!/usr/bin/env bash
# The web stage: build the web player and the node runner (scripts/web.sh), check the runner's
# scene scripts against the native runner byte for byte, then play the page in headless Chromium.
# Usage: tests/web/run.sh NATIVE_QUARTERTURN   (screenshots land in build/web/browser/)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:?usage: tests/web/run.sh NATIVE_QUARTERTURN}
scripts/web.sh --build-only
# The browser driver from npm, at the versions of the committed lockfile.
if [ ! -d tests/web/node_modules/puppeteer-core ] ||
  [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
status=0
node --no-experimental-fetch tests/web/compare_runner.mjs "$native" build/web/wasm/quarterturn.js || status=1
# Every browser test file (tests/web/*_test.mjs, each sharing harness.mjs) in turn.
for t in tests/web/*_test.mjs; do
  node "$t" build/web/site build/web/browser || status=1
done
exit $status
