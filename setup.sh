#!/usr/bin/env bash
# Installs every Debian package the build, the demo and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libirrlicht-dev libgl1-mesa-dev libx11-dev
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libzip-dev libfreetype-dev libharfbuzz-dev libvorbis-dev libogg-dev
  fonts-comfortaa fonts-quicksand
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xfonts-base xdotool x11-utils x11-xserver-utils openbox libgl1-mesa-dri
  ffmpeg sox
  dpkg-dev patchelf lintian
  libjpeg62-turbo-dev libbz2-dev debootstrap
  clang libclang-rt-dev llvm
  # The Windows build: the MinGW-w64 cross compiler (posix threads), zlib for it, Wine to
  # run the result, zip for its archive; its other libraries are built from Debian's sources.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev wine wine64 zip
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
