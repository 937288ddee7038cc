#!/usr/bin/env bash
# Makes the portable Linux archive, which runs on a stock desktop: both programs built by the
# `portable` preset (SDL2, SDL2_mixer and the engine linked statically from the prefix
# tools/deps/linux.sh prints), data/, a README, the demo's own licence (MIT) and the
# licences of the libraries linked in. Fails when the programs need
# a library a stock desktop lacks (tools/release/needed_libs.sh).
#   linux_archive.sh DIST    writes DIST/jubilee-<version>-linux-x86_64.tar.gz, prints its path
# The unpacked copy stays in build-portable/archive/<name>: ./release captures the video with it.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
dist="$(mkdir -p "${1:?usage: linux_archive.sh DIST}" && cd "$1" && pwd)"

prefix="$(tools/deps/linux.sh)"
# The found libraries are cached: another prefix (a changed key) needs a fresh configure.
fresh=()
if [ -f build-portable/CMakeCache.txt ] &&
  ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$prefix" build-portable/CMakeCache.txt; then
  fresh=(--fresh)
fi
JUBILEE_LINUX_DEPS="$prefix" cmake --preset portable "${fresh[@]}" >&2
cmake --build build-portable -j"$(nproc)" --target jubilee jubilee-capture packaging_files >&2

version="$(build-portable/jubilee --version | cut -d' ' -f2)"
name="jubilee-${version}-linux-x86_64"
stage="$root/build-portable/archive/$name"
rm -rf "$root/build-portable/archive"
mkdir -p "$stage/licenses"
for program in jubilee jubilee-capture; do
  strip --strip-unneeded -o "$stage/$program" "build-portable/$program"
done
cp -r build-portable/data "$stage/data"
cp build-portable/packaging/README.txt "$stage/README.txt"
cp packaging/copyright "$stage/COPYRIGHT.txt"
cp LICENSE "$stage/LICENSE.txt"
cp "$prefix"/licenses/* "$stage/licenses/"
cp "$prefix/VERSIONS" "$stage/licenses/VERSIONS.txt"
tools/release/needed_libs.sh "$stage" >&2

# Times and owners are fixed so that the same build gives the same archive.
epoch="$(git log -1 --format=%ct 2>/dev/null || echo 0)"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  -C "$root/build-portable/archive" -cf - "$name" | gzip -9n >"$dist/$name.tar.gz"
echo "$dist/$name.tar.gz"
