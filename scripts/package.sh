#!/usr/bin/env bash
# Builds and makes the Debian package marlinex_<version>_amd64.deb (CPack; library dependencies computed from the
# binaries). The package is written to build/package, or to the folder given as argument.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
build=${MARLINEX_BUILD:-$top/build}
out=$(realpath -m "${1:-$build/package}")
mkdir -p "$out"
cd "$build"
cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >/dev/null
mv -f "$out"/cpack/marlinex_*.deb "$out/"
rm -rf "$out/cpack"
ls "$out"/marlinex_*.deb
