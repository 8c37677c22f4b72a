#!/usr/bin/env bash
# check-installed.sh PREFIX PLUGINS DATA METAFILE [WATCHED...]: runs the installed PREFIX/bin/Marlinex as the
# calling user, in its Chinese interface, on the catalogues in DATA, whose drawings all become the Windows metafile
# METAFILE (so the installed helper marlinex-metafile draws them). The marlinexdriver plugin found in
# PLUGINS/generic opens a drawing, which must show, orders a part and opens the help, which must show the
# installed help page with Qt's own texts in Chinese. Then checks that the basket line landed in the user's basket
# ($XDG_DATA_HOME/marlinex/order.mdb, ~/.local/share by default), the temporary folder is in the user's cache,
# and nothing was written under PREFIX (or under the WATCHED paths only, when other programs may be installing
# under PREFIX at the same time).
set -euo pipefail
prefix=$1 plugins=$2 data=$3 metafile=$4
shift 4
watched=("$@")
[ ${#watched[@]} -gt 0 ] || watched=("$prefix")
fail() { echo "check-installed: $*" >&2; exit 1; }

basket=${XDG_DATA_HOME:-$HOME/.local/share}/marlinex/order.mdb
temp=${XDG_CACHE_HOME:-$HOME/.cache}/marlinex/temp
config=${XDG_CONFIG_HOME:-$HOME/.config}
[ ! -e "$basket" ] || fail "$basket exists before the run"
# The user's own copy of the catalogues; a drawing's picture is known by its content, whatever its name.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
find "$work/data" -name '*.rs_' -exec cp "$metafile" {} \;
mkdir -p "$config"
printf '[Option]\r\nLanguage=0\r\nSavePath=%s/\r\n' "$work/data" > "$config/Marlinex2007.ini"
# A desktop without an office program for the help document: the help shows in the program's own window.
mkdir "$work/desktop"

stamp=$work/stamp
touch "$stamp"
sleep 1   # file times after the stamp's are the run's
rc=0
env QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=marlinexdriver \
  XDG_DATA_DIRS="$work/desktop" timeout 180 "$prefix/bin/Marlinex" || rc=$?
[ $rc -eq 0 ] || fail "the installed program did not show a drawing, order a part and show its help (exit $rc)"

[ -f "$basket" ] || fail "no basket at $basket"
lines=$(sqlite3 "$basket" 'select count(*) from tblOrder')
[ "$lines" -ge 1 ] || fail "the basket $basket has no line"
[ -d "$temp" ] || fail "no temporary folder at $temp"
written=$(find "${watched[@]}" -newer "$stamp" 2>/dev/null | head -n 20)
[ -z "$written" ] || fail "written under $prefix: $written"
echo "check-installed: $lines basket line(s) in $basket; nothing written under $prefix"
