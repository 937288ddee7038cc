#!/usr/bin/env bash
# Installs the Debian packages a task needs, in two profiles:
#   ./setup.sh            building, running and capturing (stills and video)
#   ./setup.sh --all      that, and the tests, the sanitizer and fuzz builds, the Windows cross
#                         build and Wine, and the release tools (./check and ./release call this)
#   ... --dry-run         says what it would install and stops
# Before it installs it says in one line how many packages (with their dependencies) and how
# much. Uses sudo when not run as root. Safe to run again: with nothing missing it does nothing.
set -euo pipefail

base=(
  build-essential cmake pkg-config
  libirrlicht-dev libgl1-mesa-dev libx11-dev libxrandr-dev
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libzip-dev libfreetype-dev libharfbuzz-dev libvorbis-dev libogg-dev
  fonts-comfortaa fonts-quicksand
  # Drawing without a GPU (llvmpipe), capturing without a display, and the video.
  libgl1-mesa-dri xvfb xauth ffmpeg
)
all=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-base xdotool x11-utils x11-xserver-utils openbox sox
  # The release: the Debian package, the portable archive and its minimal test root.
  dpkg-dev patchelf lintian libjpeg62-turbo-dev libbz2-dev debootstrap
  # The fuzz build.
  clang libclang-rt-dev llvm
  # The Windows build: the MinGW-w64 cross compiler (posix threads), zlib for it, Wine to
  # run the result, zip for its archive; its other libraries are built from Debian's sources.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev wine wine64 zip
)

profile="building, running and capturing"
packages=("${base[@]}")
dry_run=0
for arg in "$@"; do
  case "$arg" in
    --all) profile="building, running, capturing, testing, cross-building and releasing"
      packages+=("${all[@]}") ;;
    --dry-run) dry_run=1 ;;
    *) echo "setup.sh: unknown argument: $arg (usage: ./setup.sh [--all] [--dry-run])" >&2; exit 2 ;;
  esac
done

# apt's simulation of the install: "Inst name [old] (version ...)" per package it would
# install, dependencies included. Fails when the package lists lack a package (a machine whose
# lists were never fetched).
simulate() {
  apt-get -s install --no-upgrade --no-install-recommends "${packages[@]}" 2>/dev/null
}

# "N packages, D MiB to download, I MiB installed" for the simulation on standard input.
summary() {
  local list
  list="$(awk '/^Inst / { v = $3; if (v ~ /^\[/) v = $4; sub(/^\(/, "", v); print $2 "=" v }')"
  # shellcheck disable=SC2086
  apt-cache show --no-all-versions $list 2>/dev/null | awk -v n="$(wc -w <<<"$list")" '
    /^Size: / { download += $2 } /^Installed-Size: / { installed += $2 }
    END { printf "%d packages, %.0f MiB to download, %.0f MiB installed\n", n, download / 1048576, installed / 1024 }'
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

if plan="$(simulate)" && ! grep -q '^Inst ' <<<"$plan"; then
  echo "setup: everything for $profile is installed"
  exit 0
fi
if [ "$dry_run" = 0 ]; then
  $sudo apt-get update
  plan="$(simulate)"
elif ! grep -q '^Inst ' <<<"$plan"; then
  echo "setup: the package lists lack some of the packages (run without --dry-run: it fetches them)" >&2
  exit 1
fi
echo "setup: for $profile, apt installs $(summary <<<"$plan")"
if [ "$dry_run" = 1 ]; then exit 0; fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-upgrade --no-install-recommends "${packages[@]}"
