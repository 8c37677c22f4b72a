#!/usr/bin/env bash
# install_test.sh BUILD: `cmake --install` of BUILD into a scratch prefix, the desktop entry and AppStream
# metadata validated there, and the installed program run by a scratch user (check-installed.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
# Drawn with libwmf's fonts by the installed helper; a metafile of another program, with Chinese and Western text.
metafile=$here/../viewer/tests/fixtures/metafiles/libreoffice-labels.wmf
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

id=example.marlinex.Marlinex
for f in bin/Marlinex lib/marlinex/libOstrelDll.so lib/marlinex/marlinex-jet lib/marlinex/marlinex-metafile \
         share/marlinex/view.Res share/marlinex/viewen.Res share/marlinex/about.ini share/marlinex/aboutEn.ini \
         share/marlinex/MarlinexHelp.doc share/marlinex/MarlinexHelp.html share/marlinex/MarlinexHelpEn.html \
         share/marlinex/order.mdb share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$prefix/$f" ] || { echo "install_test: $f is not installed" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
# The installed program answers without a display, from anywhere.
"$prefix/bin/Marlinex" --version | grep -q '^Marlinex '

# The program needs neither its desktop entry nor its icons to start.
rm -rf "$prefix/share/applications" "$prefix/share/icons" "$prefix/share/metainfo"

"$build/bin/marlinex-demo" "$scratch/data" >/dev/null
export HOME=$scratch/home
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
"$here/check-installed.sh" "$prefix" "$build/driver-plugins" "$scratch/data" "$metafile"
