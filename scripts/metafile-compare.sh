#!/bin/bash
# Draws every WMF and EMF of FOLDER with Marlinex's picture loader and with LibreOffice, and lists the files
# where one is blank and the other not, or whose proportions or ink boxes differ grossly.
#   scripts/metafile-compare.sh FOLDER
# Not part of the tests. It needs, besides the build's own packages: libreoffice-draw (LibreOffice's graphic
# filters), python3-uno (to drive them), and a built tree (scripts/build.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:?usage: scripts/metafile-compare.sh FOLDER}
compare=$top/build/bin/marlinex-metafile-compare
[ -x "$compare" ] || cmake --build "$top/build" -j2 --target marlinex-metafile-compare marlinex-metafile >/dev/null
command -v soffice >/dev/null || { echo "LibreOffice (soffice) is not installed: apt-get install libreoffice-draw python3-uno" >&2; exit 2; }

work=$(mktemp -d)
pipe=marlinex-compare-$$
# A private profile, so a LibreOffice the user has open is neither used nor disturbed.
soffice -env:UserInstallation=file://$work/profile --headless --invisible --norestore --nologo \
  "--accept=pipe,name=$pipe;urp;" >/dev/null 2>&1 &
office=$!
trap 'kill $office 2>/dev/null; wait $office 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/reference"
shopt -s nullglob nocaseglob
files=("$folder"/*.wmf "$folder"/*.emf)
[ ${#files[@]} -gt 0 ] || { echo "no WMF or EMF files in $folder" >&2; exit 2; }
/usr/bin/python3 "$top/scripts/libreoffice-render.py" "$pipe" "$work/reference" "${files[@]}" >/dev/null
QT_QPA_PLATFORM=offscreen "$compare" "$folder" "$work/reference"
