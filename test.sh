#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (built with clang), together with the fuzz
# targets: every corpus replayed and each target run briefly. The Debian package and the web page
# are tested in between.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
"$here/scripts/setup.sh" "$here/build"
(cd "$here/build" && ctest --output-on-failure -j "$jobs")
# The Debian package, unpacked and run as installed (skipped, with a message, where the tools it
# checks with cannot be had).
"$here/scripts/package_test.sh"
# The game as a web page, in a real browser (skipped, with a message, where it cannot be had).
OVV_HOST_BUILD="$here/build" "$here/scripts/web_test.sh"
CC=clang CXX=clang++ "$here/scripts/setup.sh" "$here/build-asan" -DOVV_SANITIZE=ON -DOVV_FUZZ=ON -DOVV_BENCH=OFF
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")
