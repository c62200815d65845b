#!/usr/bin/env bash
# The board of creatures and a key in a long program, in the browser beside the native
# benchmarks of the same work, both built at the page's optimisation (-Os: build-web/native-bench
# and build-web/wasm); then the page itself: its bytes, the editor's first frame and its idle
# main thread. Prints what each measured.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
native="$here/build-web/native-bench"
cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DOVV_FRONTENDS=OFF -DOVV_TESTS=OFF >/dev/null
cmake --build "$native" -j "$jobs" --target ovvek_bench vekto_bench ovv_worlds ovv_resources ovv_fades vekto_help >/dev/null
OVV_HOST_BUILD="$native" "$here/scripts/web_build.sh" >/dev/null
[ -d /usr/share/nodejs ] && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --build "$here/build-web/wasm" -j "$jobs" --target ovvek_web_bench vekto_web_bench >/dev/null
if [ ! -d "$here/tests/web/node_modules/playwright-core" ]; then
  (cd "$here/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
echo "native:"
"$native/bench/ovvek_bench" --benchmark_filter='BM_TicksOnACrowdedBoard' 2>/dev/null | grep '^BM_'
echo "browser (WebAssembly):"
node "$here/bench/web/run.mjs" "$here/build-web/wasm/bench"
echo "native, the editor:"
"$native/bench/vekto_bench" --benchmark_filter='BM_ProgramEditorKeyInWrappedParagraph' 2>/dev/null | grep '^BM_'
echo "browser (WebAssembly), the editor:"
node "$here/bench/web/run.mjs" "$here/build-web/wasm/bench" program_bench
echo "the page:"
node "$here/bench/web/page.mjs" "$here/build-web/wasm/page"
