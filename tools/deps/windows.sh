#!/usr/bin/env bash
# Builds the static MinGW-w64 libraries the Windows build links (zlib comes from Debian's
# libz-mingw-w64-dev): libpng, libjpeg-turbo, bzip2, SDL2, SDL2_mixer (Ogg only) and Irrlicht,
# all from Debian bookworm's source packages. Prints the prefix they are in.
# The prefix lies outside the clone, ~/.cache/jubilee/win-deps/<key> (JUBILEE_CACHE moves it),
# keyed on this script, the source versions and the compiler: an unchanged key reuses it.
set -euo pipefail

cache_root="${JUBILEE_CACHE:-$HOME/.cache/jubilee}"
script="$(readlink -f "${BASH_SOURCE[0]}")"
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
jobs="${JUBILEE_DEPS_JOBS:-$(nproc)}"
packages=(libpng1.6 libjpeg-turbo bzip2 libsdl2 libsdl2-mixer irrlicht)

log() { echo "deps/windows: $*" >&2; }

# Sources from a private apt configuration (tools/deps/debian_sources.sh): the system's lists
# are left alone.
here="$(dirname "$script")"
source "$here/debian_sources.sh"
debian_sources_init "$cache_root"
versions="$(debian_source_versions "${packages[@]}")"
compiler="$($cxx --version | head -1)"
key="$( { cat "$script" "$here/debian_sources.sh"; echo "$versions"; echo "$compiler"; } | sha256sum | cut -c1-16)"
prefix="$cache_root/win-deps/$key"
if [ -f "$prefix/VERSIONS" ]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# An interrupted build resumes: the sources stay in $work and each library that was finished
# left a stamp in the prefix. Both are complete only once VERSIONS is written.
work="$cache_root/win-deps/build-$key"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
step() { # name, command…: runs the command unless an earlier run finished it
  local name="$1"; shift
  if [ -f "$prefix/.done-$name" ]; then log "$name: already built"; return; fi
  log "$name"
  "$@"
  touch "$prefix/.done-$name"
}

# A version listed in the index can already be gone from the archive: fall back to the next.
fetch_sources() {
log "fetching sources into $work"
used=""
for p in "${packages[@]}"; do
  got=""
  for v in $(debian_source_listed "$p"); do
    if debian_source_download "$p=$v" 2>/dev/null \
      && dpkg-source -x "${p}_${v#*:}.dsc" >&2; then
      got="$v"; break
    fi
    log "$p $v not fetched, trying an older one"
  done
  [ -n "$got" ] || { log "no source of $p could be fetched"; exit 1; }
  used+="$p=$got"$'\n'
done
echo "$used" >"$work/USED"
}
step sources fetch_sources
used="$(cat "$work/USED")"

cmake_cross=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows
  -DCMAKE_C_COMPILER=$cc -DCMAKE_CXX_COMPILER=$cxx -DCMAKE_RC_COMPILER=$host-windres
  -DCMAKE_FIND_ROOT_PATH="$prefix;/usr/$host" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
src() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
build_cmake() { # folder, options…
  local dir="$1"; shift
  cmake -S "$dir" -B "$dir/_build" "${cmake_cross[@]}" "$@" >&2
  cmake --build "$dir/_build" -j"$jobs" >&2
  cmake --install "$dir/_build" >&2
}

build_libpng() {
build_cmake "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include
}
step libpng build_libpng

# Only the library: its command-line tools would double the time.
build_libjpeg() {
local jpeg="$(src libjpeg-turbo)"
cmake -S "$jpeg" -B "$jpeg/_build" "${cmake_cross[@]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_SYSTEM_PROCESSOR=AMD64 >&2
cmake --build "$jpeg/_build" -j"$jobs" --target jpeg-static >&2
cp "$jpeg/_build/libjpeg.a" "$prefix/lib/"
cp "$jpeg"/{jpeglib.h,jmorecfg.h,jerror.h} "$jpeg/_build/jconfig.h" "$prefix/include/"
}
step libjpeg-turbo build_libjpeg

build_bzip2() {
local bz="$(src bzip2)"
make -C "$bz" -j"$jobs" libbz2.a CC=$cc AR=$host-ar RANLIB=$host-ranlib >&2
cp "$bz/libbz2.a" "$prefix/lib/" && cp "$bz/bzlib.h" "$prefix/include/"
}
step bzip2 build_bzip2

build_sdl2() {
local off=()
for s in RENDER JOYSTICK HAPTIC HIDAPI SENSOR POWER VULKAN OPENGLES LOCALE MISC; do
  off+=(-DSDL_$s=OFF)
done
build_cmake "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${off[@]}"
}
step SDL2 build_sdl2

build_sdl2_mixer() {
local mix_off=()
for f in CMD SNDFILE FLAC MOD MP3 MIDI OPUS WAVPACK WAVE; do mix_off+=(-DSDL2MIXER_$f=OFF); done
build_cmake "$(src libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_DEPS_SHARED=OFF "${mix_off[@]}"
}
step SDL2_mixer build_sdl2_mixer

# Irrlicht without what the demo never uses (it reads .irr scenes, .irrmesh meshes and PNG):
# the software renderers and the other mesh, image and archive formats compile to nothing.
irrlicht_unused=(SOFTWARE BURNINGSVIDEO B3D_LOADER MS3D_LOADER X_LOADER OGRE_LOADER HALFLIFE_LOADER
  MD2_LOADER MD3_LOADER 3DS_LOADER COLLADA_LOADER CSM_LOADER BSP_LOADER DMF_LOADER LMTS_LOADER
  MY3D_LOADER OBJ_LOADER OCT_LOADER LWO_LOADER STL_LOADER PLY_LOADER SMF_LOADER IRR_WRITER
  COLLADA_WRITER STL_WRITER OBJ_WRITER PLY_WRITER PCX_LOADER PPM_LOADER PSD_LOADER DDS_LOADER
  TGA_LOADER WAL_LOADER LMP_LOADER RGB_LOADER BMP_WRITER JPG_WRITER PCX_WRITER PPM_WRITER
  PSD_WRITER TGA_WRITER)
build_irrlicht() {
local irr="$(src irrlicht)" flags="-I$prefix/include" name
for name in "${irrlicht_unused[@]}"; do flags+=" -DNO_IRR_COMPILE_WITH_${name}_"; done
# CPPFLAGS from the environment: the Makefile appends its own (includes, static-library and
# Windows defines) to it, where a command-line value would replace them.
CPPFLAGS="$flags" make -C "$irr/source/Irrlicht" -j"$jobs" staticlib_win32 NDEBUG=1 \
  CXX=$cxx CC=$cc AR=$host-ar >&2
cp "$irr/source/Irrlicht/libIrrlicht.a" "$prefix/lib/"
mkdir -p "$prefix/include/irrlicht" && cp "$irr"/include/*.h "$prefix/include/irrlicht/"
# Its header maps snprintf and swprintf to Microsoft's old non-standard ones for every Windows
# compiler, which breaks std::snprintf in users; MinGW-w64's own are standard.
sed -i 's/^\(#elif !defined(__CYGWIN__)\)\(\r\?\)$/\1 \&\& !defined(__MINGW32__)\2/' \
  "$prefix/include/irrlicht/irrTypes.h"
grep -q '!defined(__MINGW32__)' "$prefix/include/irrlicht/irrTypes.h"
}
step Irrlicht build_irrlicht

# The licences of everything linked in, for the release archive.
mkdir -p "$prefix/licenses"
for p in "${packages[@]}"; do cp "$(src "$p")/debian/copyright" "$prefix/licenses/$p.copyright"; done
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licenses/zlib.copyright"
# The compiler's runtime, linked in statically: libstdc++ and libgcc, the MinGW-w64 CRT and winpthreads.
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licenses/gcc-runtime.copyright"
cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licenses/mingw-w64-runtime.copyright"
{ echo "$used"; echo "zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
  echo "compiler=$compiler"; } | sed '/^$/d' >"$prefix/VERSIONS"
cd / && rm -rf "$work"
log "built: $prefix"
echo "$prefix"
