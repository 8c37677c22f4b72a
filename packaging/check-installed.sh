#!/usr/bin/env bash
# check-installed.sh PREFIX PLUGINS DATA [WATCHED...]: runs the installed PREFIX/bin/Marlinex as the calling user on the
# catalogues in DATA, driven by the marlinexdriver plugin found in PLUGINS/generic, which opens a drawing and
# orders a part. Then checks that the basket line landed in the user's basket
# ($XDG_DATA_HOME/marlinex/order.mdb, ~/.local/share by default), the temporary folder is in the user's cache,
# and nothing was written under PREFIX (or under the WATCHED paths only, when other programs may be installing
# under PREFIX at the same time).
set -euo pipefail
prefix=$1 plugins=$2 data=$3
shift 3
watched=("$@")
[ ${#watched[@]} -gt 0 ] || watched=("$prefix")
fail() { echo "check-installed: $*" >&2; exit 1; }

basket=${XDG_DATA_HOME:-$HOME/.local/share}/marlinex/order.mdb
temp=${XDG_CACHE_HOME:-$HOME/.cache}/marlinex/temp
config=${XDG_CONFIG_HOME:-$HOME/.config}
[ ! -e "$basket" ] || fail "$basket exists before the run"
mkdir -p "$config"
printf '[Option]\r\nLanguage=1\r\nSavePath=%s/\r\n' "$data" > "$config/Marlinex2007.ini"

stamp=$(mktemp)
sleep 1   # file times after the stamp's are the run's
rc=0
env QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=marlinexdriver \
  timeout 180 "$prefix/bin/Marlinex" || rc=$?
[ $rc -eq 0 ] || fail "the installed program did not open a drawing and order a part (exit $rc)"

[ -f "$basket" ] || fail "no basket at $basket"
lines=$(sqlite3 "$basket" 'select count(*) from tblOrder')
[ "$lines" -ge 1 ] || fail "the basket $basket has no line"
[ -d "$temp" ] || fail "no temporary folder at $temp"
written=$(find "${watched[@]}" -newer "$stamp" 2>/dev/null | head -n 20)
rm -f "$stamp"
[ -z "$written" ] || fail "written under $prefix: $written"
echo "check-installed: $lines basket line(s) in $basket; nothing written under $prefix"
