# Sourced by ci-sanitize.sh and fuzz.sh: the sanitizer build in build-asan (clang, ASan + UBSan, the libFuzzer
# targets of fuzz/) and the options every sanitized program runs with.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
asan_build=${MARLINEX_ASAN_BUILD:-$top/build-asan}

# Any report ends the program with a failure; leaks are reported except those inside the uninstrumented
# system libraries listed in lsan.supp. Those libraries have no frame pointers, so allocations are traced
# with the full unwinder, or no leak could be told to come from them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:fast_unwind_on_malloc=0:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# Configures build-asan when needed and builds the targets named (everything when none is named).
sanitizer_build() {
  "$top/scripts/deps.sh"
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$asan_build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLINEX_SANITIZE=ON \
      "${launcher[@]}" >/dev/null
  fi
  if [ $# -eq 0 ]; then
    cmake --build "$asan_build" -j"$(nproc)"
  else
    cmake --build "$asan_build" -j"$(nproc)" --target "$@"
  fi
}
