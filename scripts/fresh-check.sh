#!/usr/bin/env bash
# Runs the README's two commands on a fresh minimal Debian, the hard way (as root; not part of CI):
# a `debootstrap --variant=minbase bookworm` tree gets a clean clone of this repository's committed HEAD, and in a
# chroot scripts/test.sh runs, then scripts/run-demo.sh on the offscreen platform until a time limit stops it.
#   scripts/fresh-check.sh [FOLDER]      (default: build-fresh beside this script's repository)
# The untouched Debian tree is kept in FOLDER as a tarball, so later checks skip the download and each starts
# from a pristine tree. The mirror is the one this machine's own apt sources use.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$top/build-fresh}")
suite=bookworm
base=$dir/debian-$suite-minbase.tar.gz
root=$dir/root
demo_seconds=${FRESH_DEMO_SECONDS:-120}

[ "$(id -u)" -eq 0 ] || { echo "fresh-check: run as root (debootstrap, mount and chroot need it)" >&2; exit 1; }
mkdir -p "$dir"

mounted_under() { awk -v r="$1" '$2 == r || index($2, r "/") == 1 {print $2}' /proc/self/mounts; }

unmount_all() {
  local m
  # Deepest first; lazily, so a straggler process in the chroot cannot keep the host's /dev bound there.
  for m in $(mounted_under "$root" | sort -r); do umount -l "$m" 2>/dev/null || true; done
}

remove_root() {
  unmount_all
  if [ -n "$(mounted_under "$root")" ]; then
    echo "fresh-check: still mounted under $root, not removing it:" >&2
    mounted_under "$root" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
}
trap unmount_all EXIT

# This machine's own mirror for the suite, and every suite of it the machine uses (updates, security).
mirror=$(apt-get indextargets --format '$(REPO_URI)' "Release: $suite" 'Identifier: Packages' | head -n1)
[ -n "$mirror" ] || { echo "fresh-check: no $suite mirror in this machine's apt sources" >&2; exit 1; }
sources=$(apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
          | grep -E " $suite(-[a-z]+)? " | sort -u)

if [ ! -f "$base" ]; then
  command -v debootstrap >/dev/null || {
    apt-get update -qq
    apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends debootstrap
  }
  fresh=$dir/debootstrap.tmp
  rm -rf --one-file-system "$fresh"
  echo "== debootstrap --variant=minbase $suite from $mirror"
  debootstrap --variant=minbase "$suite" "$fresh" "$mirror"
  tar -C "$fresh" -czf "$base.tmp" . && mv "$base.tmp" "$base"
  rm -rf --one-file-system "$fresh"
fi

echo "== a pristine $suite tree in $root"
remove_root
mkdir -p "$root"
tar -C "$root" -xzf "$base"
printf '%s\n' "$sources" > "$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# The machine's network goes in with it: its name servers above, and the certificate authorities it trusts, for
# node.js (npm), which otherwise knows only its own; a proxy between this machine and the internet may sign for
# every site.
host_cas=/etc/ssl/certs/ca-certificates.crt
node_cas=()
if [ -f "$host_cas" ]; then
  mkdir -p "$root/etc/ssl"
  cp -L "$host_cas" "$root/etc/ssl/host-ca-certificates.crt"
  node_cas=(NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt)
fi

echo "== a clean clone of $(git -C "$top" rev-parse --short HEAD)"
git clone -q "$top" "$root/root/marlinex"
git -C "$root/root/marlinex" checkout -q "$(git -C "$top" rev-parse HEAD)"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"

in_chroot() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "${node_cas[@]}" /bin/bash -c "cd /root/marlinex && $1"
}

echo "== scripts/test.sh"
test_rc=0
start=$SECONDS
in_chroot 'scripts/test.sh' || test_rc=$?
test_time=$((SECONDS - start))

echo "== scripts/run-demo.sh (offscreen, stopped after ${demo_seconds}s)"
demo_rc=0
start=$SECONDS
in_chroot "QT_QPA_PLATFORM=offscreen timeout $demo_seconds scripts/run-demo.sh" || demo_rc=$?
demo_time=$((SECONDS - start))

echo "== results"
minutes() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
echo "scripts/test.sh: $([ $test_rc -eq 0 ] && echo passed || echo "FAILED (exit $test_rc)") in $(minutes $test_time)"
# Still running when the time limit stopped it (124) is the demo working.
echo "scripts/run-demo.sh: $([ $demo_rc -eq 124 ] && echo "ran until stopped" || echo "FAILED (exit $demo_rc)")" \
  "after $(minutes $demo_time)"
[ $test_rc -eq 0 ] && [ $demo_rc -eq 124 ]
