#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format makes of it under the root
# .clang-format, naming the files; exits 77 (a skipped test) where clang-format cannot be had.
#
#   scripts/check_format.sh [SOURCE_TREE]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
command -v clang-format >/dev/null || { echo "clang-format not found: style not checked"; exit 77; }
cd "$root"
mapfile -d '' files < <(find apps bench common editor format frontends fuzz game pc tests tools \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# One run over them all; clang-format names each file it would change in its warnings.
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || true
bad=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ] || printf '%s' "$report" | grep -q 'error:'; then
  echo "Not in the house style (run clang-format -i on them):"
  printf '%s\n' "${bad:-$report}" | sed 's/^/  /'
  exit 1
fi
echo "${#files[@]} sources in the house style"
