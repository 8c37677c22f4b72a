#!/usr/bin/env bash
# Builds and runs the benchmarks (every program of bench/*/; a pattern picks some: scripts/bench.sh discovery).
# Each prints its figure and its ratio to a floor measured in the same run. Large data folders are written
# once into build/bench-data and reused. Every benchmark runs even when one misses its target; the script
# then exits non-zero and names those that missed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
build=${MARLINEX_BUILD:-$top/build}
export MARLINEX_BENCH_DATA=${MARLINEX_BENCH_DATA:-$build/bench-data}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
missed=()
while read -r program; do
  [ -n "$program" ] || continue
  case "$(basename "$program")" in *${1:-}*) ;; *) continue ;; esac
  echo "== $(basename "$program")"
  # Each benchmark's basket and caches are fresh and its own, away from the user's.
  user=$build/bench-user/$(basename "$program")
  rm -rf "$user"
  XDG_DATA_HOME=$user/data XDG_CACHE_HOME=$user/cache "$program" || missed+=("$(basename "$program")")
done < "$build/benchmarks.txt"
if [ ${#missed[@]} -gt 0 ]; then
  echo "Missed their targets: ${missed[*]}" >&2
  exit 1
fi
