#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and builds into build/ (or $1).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libncurses-dev libgtest-dev
          libbenchmark-dev clang libclang-rt-14-dev clang-format python3 libpng-dev graphviz)
"$here/scripts/install_packages.sh" "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
# A build folder configured earlier with another compiler cannot switch: start it afresh.
cache="$build/CMakeCache.txt"
if [ -n "${CXX:-}" ] && [ -f "$cache" ]; then
  wanted=$(command -v "$CXX" || echo "$CXX")
  had=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  if [ "$(readlink -f "$wanted")" != "$(readlink -f "$had")" ]; then
    echo "Reconfiguring $build for $CXX"
    rm -rf "$cache" "$build/CMakeFiles"
  fi
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"
