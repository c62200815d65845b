#!/usr/bin/env bash
# Runs one fuzz target (or all) for as long as you like, keeping what it learns:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]      e.g. scripts/fuzz.sh engine 1800
# New interesting inputs collect in build-asan/fuzz/live/TARGET; a crash is written there as
# crash-*; copy it into fuzz/corpus/TARGET/ as a regression file once it is fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-600}
CC=clang CXX=clang++ "$here/scripts/setup.sh" "$here/build-asan" -DOVV_SANITIZE=ON -DOVV_FUZZ=ON -DOVV_BENCH=OFF
cd "$here/build-asan/fuzz"
targets=()
if [ "$target" = all ]; then
  for t in fuzz_*; do [ -x "$t" ] && targets+=("${t#fuzz_}"); done
else
  targets=("$target")
fi
for t in "${targets[@]}"; do
  mkdir -p "live/$t"
  echo "== $t for ${seconds}s"
  ./"fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="live/$t/" "live/$t" "$here/fuzz/corpus/$t" "seeds/$t" || exit 1
done
