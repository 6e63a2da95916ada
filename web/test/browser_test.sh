#!/bin/sh
# The browser build's test: builds it, then plays it in headless Chromium (browser_test.mjs).
# Without the browser tools it is skipped (status 77), saying which is missing; ./run test
# installs them all.
cd "$(dirname "$0")/../.." || exit 1
skip() {
  echo "SKIPPED: the browser build's test needs $1 (./run test installs it)"
  exit 77
}
for tool in emcc chromium node; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool"
done
[ -d build/web/node/node_modules/playwright-core ] || skip "playwright-core in build/web/node"
web/build.sh || exit 1
exec node web/test/browser_test.mjs build/web/game/out assets/levels/solutions build/web/node build/web/test-results
