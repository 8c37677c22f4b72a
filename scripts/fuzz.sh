#!/usr/bin/env bash
# scripts/fuzz.sh TARGET [SECONDS]: builds the sanitizer build's fuzz target (a folder of fuzz/) and runs it
# with libFuzzer for SECONDS (default 600), starting from its seeds and the inputs of earlier runs
# (build-asan/fuzz-corpus/TARGET). A finding stops the run with a failure; the input that caused it is kept in
# build-asan/fuzz-findings/TARGET/ (add it to fuzz/TARGET/regressions/ once fixed). Each run appends its
# executions and coverage to build-asan/fuzz-log.txt. Extra libFuzzer flags may follow the seconds.
set -euo pipefail
source "$(dirname "$0")/sanitizers.sh"
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer flags...]}
seconds=${2:-600}
shift $(($# < 2 ? $# : 2))
[ -d "$top/fuzz/$target/seeds" ] || { echo "fuzz.sh: no target fuzz/$target" >&2; exit 2; }
# ci-sanitize.sh builds every target first, then runs several at once.
[ "${MARLINEX_FUZZ_PREBUILT:-}" = 1 ] || sanitizer_build "fuzz_$target" >/dev/null
corpus=$asan_build/fuzz-corpus/$target
findings=$asan_build/fuzz-findings/$target
mkdir -p "$corpus" "$findings"
# A target without regression inputs has no folder for them in a clone (git keeps no empty folders).
inputs=("$corpus" "$top/fuzz/$target/seeds")
[ -d "$top/fuzz/$target/regressions" ] && inputs+=("$top/fuzz/$target/regressions")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
set +e
"$asan_build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=1024 -malloc_limit_mb=512 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$@" \
  "${inputs[@]}" 2>&1 | tee "$log" | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)'
status=${PIPESTATUS[0]}
set -e
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
final=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -o -E 'cov: [0-9]+ ft: [0-9]+' || true)
echo "$(date -u +%FT%TZ) $target ${seconds}s runs=${runs:-?} ${final:-cov: ? ft: ?} status=$status" >> "$asan_build/fuzz-log.txt"
echo "fuzz $target: ${runs:-?} runs, ${final:-no coverage figures}, $([ "$status" -eq 0 ] && echo 'no finding' || echo "FINDING (exit $status), see $findings")"
exit "$status"
