#!/usr/bin/env bash
# CI, as root: builds the Debian package, installs it (apt-get install ./marlinex_*.deb) and has a user who is
# not root start the installed program on the demo catalogues (their drawings made metafiles), open a drawing,
# order a part and open the help; checks that the line landed in that user's basket and that nothing was written
# into the installation. Removes the package, and the user when it made one, afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MARLINEX_BUILD:-$top/build}
[ "$(id -u)" -eq 0 ] || { echo "ci-package: run as root (it installs the package and makes a user)" >&2; exit 1; }

"$top/scripts/package.sh" "$build/package"
deb=$(ls "$build"/package/marlinex_*_amd64.deb)
echo "ci-package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)"

user=marlinex-ci
made_user=
scratch=$(mktemp -d)
cleanup() {
  apt-get -o DPkg::Lock::Timeout=1800 purge -y -qq marlinex >/dev/null 2>&1 || true
  [ -z "$made_user" ] || userdel -r "$user" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "$deb" >/dev/null
desktop-file-validate /usr/share/applications/example.marlinex.Marlinex.desktop
appstreamcli validate --no-net /usr/share/metainfo/example.marlinex.Marlinex.metainfo.xml >/dev/null

if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user"
  made_user=1
fi
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/.local/share/marlinex" "$home/.cache/marlinex" "$home/.config/Marlinex2007.ini"

# What the user needs, where the user can read it: the demo catalogues, the driver plugin and the check.
"$build/bin/marlinex-demo" "$scratch/data" >/dev/null
mkdir -p "$scratch/plugins/generic"
cp "$build"/driver-plugins/generic/*.so "$scratch/plugins/generic/"
cp "$top/packaging/check-installed.sh" "$top/viewer/tests/fixtures/metafiles/libreoffice-labels.wmf" "$scratch/"
chmod -R a+rX "$scratch"

# The package's own folders are watched: other programs may be installed under /usr meanwhile.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  bash "$scratch/check-installed.sh" /usr "$scratch/plugins" "$scratch/data" "$scratch/libreoffice-labels.wmf" \
  /usr/bin/Marlinex /usr/lib/marlinex /usr/share/marlinex
