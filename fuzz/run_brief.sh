#!/usr/bin/env bash
# run_brief.sh TARGET CORPUS WORKDIR SECONDS [SEEDS [OPTION...]]: fuzzes for SECONDS on a copy of
# CORPUS and SEEDS; the OPTIONs (such as -max_len=N) go to the fuzzer as they are.
# Each input takes well under a second; the long timeout keeps a stall of a busy machine from
# being reported as a hang.
set -euo pipefail
target=$1 corpus=$2 work=$3 seconds=$4 seeds=${5:-}
shift $(($# < 5 ? $# : 5))
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$corpus"/. "$work/corpus/" 2>/dev/null || true
[ -z "$seeds" ] || cp -r "$seeds"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" \
  -print_final_stats=1 "$@" "$work/corpus"
