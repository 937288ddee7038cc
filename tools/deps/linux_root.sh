#!/usr/bin/env bash
# Makes a minimal Debian bookworm root (debootstrap minbase) with only Mesa's GL and the X11
# client libraries: no SDL, no engine, no libpng. The archive test runs the portable programs
# in it. Prints its path: ~/.cache/jubilee/linux-root/<key> (JUBILEE_CACHE moves it), keyed on
# this script, which holds the package list. Needs root (debootstrap, later chroot).
set -euo pipefail

cache_root="${JUBILEE_CACHE:-$HOME/.cache/jubilee}"
script="$(readlink -f "${BASH_SOURCE[0]}")"
mirror="${JUBILEE_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
packages=(
  libgl1 libglx-mesa0 libgl1-mesa-dri
  libx11-6 libxext6 libxxf86vm1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxss1
)

log() { echo "deps/linux_root: $*" >&2; }

key="$(sha256sum <"$script" | cut -c1-16)"
root="$cache_root/linux-root/$key"
mkdir -p "$cache_root/linux-root"
exec 9>"$root.lock"
flock 9
if [ -f "$root/.made" ]; then
  log "cached: $root"
  echo "$root"
  exit 0
fi

rm -rf "$root"
log "debootstrap into $root"
debootstrap --variant=minbase --include="$(IFS=,; echo "${packages[*]}")" \
  bookworm "$root" "$mirror" >&2
# The downloaded packages are not needed again: the root is rebuilt only when the list changes.
rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*_Packages
mkdir -p "$root/mnt/jubilee"
touch "$root/.made"
log "made: $root ($(du -sh "$root" | cut -f1))"
echo "$root"
