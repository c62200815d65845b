#!/usr/bin/env bash
# Installs a build into a scratch prefix (cmake --install) and runs the installed programs there
# with the source and build trees out of their reach (scripts/installed_check.sh).
#
#   scripts/install_test.sh BUILD VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
folders=("$here")
case "$build/" in "$here"/*) ;; *) folders+=("$build") ;; esac
"$here/scripts/installed_check.sh" "$prefix" "$2" "${folders[@]}"
