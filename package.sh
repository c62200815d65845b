#!/usr/bin/env bash
# Builds the Debian package of the game, the world editor and their tools into dist/
# (dist/ovvek_VERSION_ARCH.deb). Installs what it needs with apt-get, like the other scripts,
# builds the programs into build-package/ as a release build with Debian's hardening flags, and
# has CPack make the package; its dependencies are found by dpkg-shlibdeps.
#
#   ./package.sh        then, for example: sudo apt-get install ./dist/ovvek_*.deb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/build-package
dist=$here/dist

# dpkg-shlibdeps (dpkg-dev) finds the libraries' packages; CPack tells programs apart with file.
"$here/scripts/install_packages.sh" dpkg-dev file

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Games live in /usr/games on Debian; their data stays in /usr/share, where it is looked for.
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DOVV_TESTS=OFF -DOVV_BENCH=OFF \
  -DOVV_FUZZ=OFF -DOVV_SANITIZE=OFF -DCMAKE_INSTALL_BINDIR=games \
  "-DCMAKE_C_FLAGS_RELEASE=$(flags CFLAGS) $(flags CPPFLAGS) -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELEASE=$(flags CXXFLAGS) $(flags CPPFLAGS) -DNDEBUG" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"

mkdir -p "$dist"
rm -rf "$dist/_CPack_Packages"
cpack --config "$build/CPackConfig.cmake" -B "$dist" >/dev/null
rm -rf "$dist/_CPack_Packages"
ls "$dist"/*.deb
