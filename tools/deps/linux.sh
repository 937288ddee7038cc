#!/usr/bin/env bash
# Builds the prefix the portable Linux archive links statically, and prints its path:
# SDL2 and SDL2_mixer (Ogg Vorbis through its own stb_vorbis, every other format off) from
# Debian bookworm's sources, with every system library SDL uses (X11, ALSA, PulseAudio …)
# opened at run time; beside them Debian's own static engine, libpng and libjpeg.
# The prefix lies outside the clone, ~/.cache/jubilee/linux-deps/<key> (JUBILEE_CACHE moves
# it), keyed on this script, the source and package versions and the compiler.
set -euo pipefail

cache_root="${JUBILEE_CACHE:-$HOME/.cache/jubilee}"
here="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
jobs="${JUBILEE_DEPS_JOBS:-$(nproc)}"
sources=(libsdl2 libsdl2-mixer)
# Debian's static archives, linked as they are: dev package and file in its library folder.
multiarch="$(gcc -print-multiarch)"
static_libs=(libirrlicht-dev:libIrrlicht.a libpng-dev:libpng16.a libjpeg62-turbo-dev:libjpeg.a)

log() { echo "deps/linux: $*" >&2; }

source "$here/debian_sources.sh"
debian_sources_init "$cache_root"
versions="$(debian_source_versions "${sources[@]}")"
for entry in "${static_libs[@]}"; do
  versions+=$'\n'"${entry%%:*}=$(dpkg-query -W -f='${Version}' "${entry%%:*}")"
done
compiler="$(gcc --version | head -1)"
key="$( { cat "$here/linux.sh" "$here/debian_sources.sh"; echo "$versions"; echo "$compiler"; } \
  | sha256sum | cut -c1-16)"
prefix="$cache_root/linux-deps/$key"
mkdir -p "$cache_root/linux-deps"
# One build at a time; a second caller waits and then finds it made.
exec 9>"$cache_root/linux-deps/lock"
flock 9
if [ -f "$prefix/VERSIONS" ]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# VERSIONS is written last: an interrupted build leaves a prefix that does not count as made.
# The same folder for every key, so that ccache knows the compiles again after a change here.
work="$cache_root/linux-deps/build"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib"
cd "$work"
log "fetching sources into $work"
debian_source_fetch "${sources[@]}"
src() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
export CCACHE_BASEDIR="$work"
build_cmake() { # folder, options…
  local dir="$1"; shift
  cmake -S "$dir" -B "$dir/_build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib "${launcher[@]}" "$@" >&2
  cmake --build "$dir/_build" -j"$jobs" >&2
  cmake --install "$dir/_build" >&2
}

log "SDL2"
# Audio and video back ends stay on and load their system libraries at run time; what the
# program never uses (joysticks, the 2D renderer, Wayland: the engine draws through GLX) is off.
# PipeWire desktops serve the PulseAudio interface too; PipeWire is off outright so that a
# machine with its headers installed builds the same thing under the same key.
off=()
for s in RENDER JOYSTICK HAPTIC HIDAPI SENSOR POWER VULKAN OPENGLES WAYLAND KMSDRM IBUS \
  PIPEWIRE JACK SNDIO NAS ESD ARTS OSS DIRECTFB LIBSAMPLERATE RPATH TEST TESTS SHARED; do
  off+=(-DSDL_$s=OFF)
done
build_cmake "$(src libsdl2)" -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON "${off[@]}" \
  -DSDL_X11_SHARED=ON -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON

log "SDL2_mixer"
mix_off=()
for f in CMD SNDFILE FLAC MOD MP3 MIDI OPUS WAVPACK WAVE SAMPLES; do mix_off+=(-DSDL2MIXER_$f=OFF); done
build_cmake "$(src libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VORBIS=STB "${mix_off[@]}"
# A static SDL2_mixer installs no pkg-config file; the program finds both libraries that way.
mixer_version="$(sed -n 's/^libsdl2-mixer=\([0-9.]*\).*/\1/p' <<<"$versions")"
cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for SDL (Ogg Vorbis only, static)
Version: $mixer_version
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC

log "Debian's static engine, libpng and libjpeg"
for entry in "${static_libs[@]}"; do
  cp "/usr/lib/$multiarch/${entry#*:}" "$prefix/lib/"
done
ln -s libpng16.a "$prefix/lib/libpng.a"

# The licences of everything linked in, for the archive.
mkdir -p "$prefix/licenses"
for p in "${sources[@]}"; do cp "$(src "$p")/debian/copyright" "$prefix/licenses/$p.copyright"; done
for entry in "${static_libs[@]}"; do
  cp "/usr/share/doc/${entry%%:*}/copyright" "$prefix/licenses/${entry%%:*}.copyright"
done
{ echo "$versions"; echo "compiler=$compiler"; } >"$prefix/VERSIONS.part"
mv "$prefix/VERSIONS.part" "$prefix/VERSIONS"
cd / && rm -rf "$work"
log "built: $prefix"
echo "$prefix"
