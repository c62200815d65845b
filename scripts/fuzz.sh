#!/usr/bin/env bash
# Runs one fuzz target (or all) for as long as you like, keeping what it learns:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]      e.g. scripts/fuzz.sh engine 1800
#   PARALLEL=1 scripts/fuzz.sh all 1800         every target at once, one core each
# New interesting inputs collect in build-asan/fuzz/live/TARGET; a crash is written there as
# crash-* (a hang as timeout-*, a memory blow-up as oom-*); copy it into fuzz/corpus/TARGET/
# as a regression file once it is fixed. Each run's output is in build-asan/fuzz/live/TARGET.log;
# its last lines are libFuzzer's final stats (executions, coverage).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-600}
CC=clang CXX=clang++ "$here/scripts/setup.sh" "$here/build-asan" -DOVV_SANITIZE=ON -DOVV_FUZZ=ON -DOVV_BENCH=OFF
cd "$here/build-asan/fuzz"
mkdir -p live
targets=()
if [ "$target" = all ]; then
  for t in fuzz_*; do [ -x "$t" ] && targets+=("${t#fuzz_}"); done
else
  targets=("$target")
fi
run() {
  local t=$1
  mkdir -p "live/$t"
  # Every input has a budget of virtual time and takes well under a second; the timeout is long so
  # that a stall of the machine itself is not reported as a hang.
  ./"fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="live/$t/" "live/$t" "$here/fuzz/corpus/$t" "seeds/$t"
}
if [ "${PARALLEL:-0}" = 1 ]; then
  pids=()
  for t in "${targets[@]}"; do
    echo "== $t for ${seconds}s (log: build-asan/fuzz/live/$t.log)"
    run "$t" >"live/$t.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "!! ${targets[$i]} found something: see build-asan/fuzz/live/${targets[$i]}/"
      status=1
    fi
  done
  exit $status
fi
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  run "$t" || exit 1
done
