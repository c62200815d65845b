#!/usr/bin/env bash
# The web page's test in a real browser (Debian's chromium, headless, driven by Playwright from
# npm; Playwright downloads no browser of its own). Installs what it needs when it can; when
# emscripten, chromium or the npm packages cannot be had, it says so and skips (exit 0).
#
# OVV_HOST_BUILD: a native build folder whose tools make the game's data (test.sh passes build/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
skip() {
  echo "web page test skipped: $*"
  exit 0
}

# The script moves to tests/web: a host build named from elsewhere is named whole.
if [ -n "${OVV_HOST_BUILD:-}" ]; then
  OVV_HOST_BUILD=$(cd "$OVV_HOST_BUILD" && pwd) || exit 1
  export OVV_HOST_BUILD
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
want=()
installed emscripten || want+=(emscripten)
command -v chromium >/dev/null || want+=(chromium)
command -v npm >/dev/null || want+=(npm)
if [ ${#want[@]} -gt 0 ]; then
  echo "Installing: ${want[*]}"
  { timeout 300 $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive timeout 900 $sudo apt-get install -y -qq "${want[@]}"; } >/dev/null 2>&1 ||
    skip "cannot install ${want[*]}"
fi
browser=$(command -v chromium) || skip "no chromium"

cd "$here/tests/web"
if [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 timeout 300 npm ci --no-audit --no-fund --loglevel=error >/dev/null 2>&1 ||
    skip "cannot install playwright-core from npm"
fi

set +e
page=$("$here/scripts/web_build.sh")
status=$?
set -e
[ $status -eq 3 ] && skip "cannot install what the web build needs"
[ $status -eq 0 ] || exit $status

# The native editor that the author loop's world is compared with.
host=${OVV_HOST_BUILD:-${OVV_WEB_BUILD:-$here/build-web}/host}
cmake --build "$host" --target vekto >/dev/null
native=$(cd "$host" && pwd)/apps/vekto

# The layout test leaves its screenshots of each page size in build-web/shots.
OVV_PAGE_DIR=$page OVV_CHROMIUM=$browser OVV_NATIVE_VEKTO=$native OVV_SHOT_DIR=${OVV_WEB_BUILD:-$here/build-web}/shots timeout 900 \
  node --test --test-concurrency=1 --test-timeout=180000 page.test.mjs editor.test.mjs
