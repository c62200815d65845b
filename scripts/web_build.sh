#!/usr/bin/env bash
# Installs what the web build needs (Debian's emscripten, a native compiler for the data tools)
# and builds the game as a web page into build-web/page (or $OVV_WEB_BUILD/page). Prints the
# page's folder.
#
# OVV_HOST_BUILD names a native build folder whose tools make OVV.DAT and the bundled worlds
# (default build-web/host, configured here without the frontends and tests). Exit code 3: the
# packages could not be installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web=${OVV_WEB_BUILD:-$here/build-web}
host=${OVV_HOST_BUILD:-$web/host}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

packages=(emscripten build-essential cmake ninja-build python3 libpng-dev)
if ! "$here/scripts/install_packages.sh" "${packages[@]}" >&2; then
  echo "web build: cannot install what it needs (${packages[*]})" >&2
  exit 3
fi

# Debian's emscripten loads its JavaScript modules (acorn) through Node's module path; a node
# from elsewhere does not look in Debian's folder of them.
if [ -d /usr/share/nodejs ]; then
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi

# The data (help texts, worlds) is made by the native tools.
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVV_FRONTENDS=OFF -DOVV_BENCH=OFF \
    -DOVV_TESTS=OFF >/dev/null
fi
cmake --build "$host" -j "$jobs" --target ovv_worlds ovv_resources ovv_fades vekto_help >&2

# Built for size (-Os): both programs must load quickly, and a tick of the busiest board still
# takes a fraction of a millisecond (docs/benchmarks.md).
emcmake cmake -S "$here" -B "$web/wasm" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DOVV_FRONTENDS=OFF -DOVV_BENCH=OFF \
  -DOVV_TESTS=OFF "-DOVV_WEB_SHARE=$host/share/ovvek" >/dev/null
cmake --build "$web/wasm" -j "$jobs" --target ovvek_page >&2
printf '%s\n' "$web/wasm/page"
