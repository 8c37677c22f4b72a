#!/usr/bin/env bash
# CI, after the normal test run: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), then every fuzz target for a short fixed time. Any report or finding fails.
set -euo pipefail
source "$(dirname "$0")/sanitizers.sh"
sanitizer_build
(cd "$asan_build" && ctest --output-on-failure -j"$(nproc)")
while read -r target; do
  [ -n "$target" ] && "$top/scripts/fuzz.sh" "$target" "${MARLINEX_FUZZ_SECONDS:-30}"
done < "$asan_build/fuzz-targets.txt"
