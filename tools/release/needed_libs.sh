#!/usr/bin/env bash
# Checks that the ELF files under a folder (the portable archive's stage) need from the system
# only what a stock desktop Linux has: prints every needed library, bundled or system, and the
# newest glibc and libstdc++ symbol versions, and exits 1 naming any other library.
#   needed_libs.sh DIR
# A library is bundled when an ELF file of that name lies under DIR; it is checked in turn.
set -euo pipefail

dir="${1:?usage: needed_libs.sh DIR}"

# What a default desktop install of Ubuntu LTS or Debian has: glibc, GCC's C++ runtime, zlib,
# bzip2, the X11 client libraries and GL through libglvnd. Sound back ends and the rest of X11
# are opened by SDL at run time and are not linked.
allowed=(
  libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-x86-64.so.2
  libstdc++.so.6 libgcc_s.so.1
  libz.so.1 libbz2.so.1.0
  libX11.so.6 libXext.so.6 libXxf86vm.so.1 libXrandr.so.2 libXi.so.6 libXcursor.so.1
  libXfixes.so.3 libXinerama.so.1 libXss.so.1 libxcb.so.1
  libGL.so.1 libOpenGL.so.0 libGLX.so.0
)
# Ubuntu 22.04 LTS has glibc 2.35 and GCC 12's libstdc++ (GLIBCXX_3.4.30).
max_glibc=2.35
max_glibcxx=3.4.30

elves=()
while IFS= read -r -d '' f; do
  if [ "$(head -c4 "$f" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then elves+=("$f"); fi
done < <(find "$dir" -type f -print0 | sort -z)
if [ ${#elves[@]} -eq 0 ]; then
  echo "needed_libs: no ELF file under $dir" >&2
  exit 1
fi

bad=0
declare -A seen=()
for f in "${elves[@]}"; do
  for lib in $(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    if [ -n "$(find "$dir" -name "$lib" -print -quit)" ]; then
      where=bundled
    elif printf '%s\n' "${allowed[@]}" | grep -qxF "$lib"; then
      where=system
    else
      where=MISSING
      echo "needed_libs: ${f#"$dir"/} needs $lib, which a stock desktop lacks and the archive does not bundle" >&2
      bad=1
    fi
    seen["$lib"]="$where"
  done
done
for lib in $(printf '%s\n' "${!seen[@]}" | sort); do echo "needs $lib (${seen[$lib]})"; done

# The newest symbol versions the programs ask of glibc and libstdc++.
newest() { # prefix of the version names
  for f in "${elves[@]}"; do objdump -T "$f"; done \
    | grep -o "$1[0-9.]*" | sed "s/^$1//" | sort -uV | tail -1
}
glibc="$(newest GLIBC_)"
glibcxx="$(newest GLIBCXX_)"
echo "needs glibc $glibc, libstdc++ GLIBCXX_$glibcxx"
if [ "$(printf '%s\n' "$glibc" "$max_glibc" | sort -V | tail -1)" != "$max_glibc" ]; then
  echo "needed_libs: glibc $glibc is newer than Ubuntu 22.04's $max_glibc" >&2
  bad=1
fi
if [ -n "$glibcxx" ] && [ "$(printf '%s\n' "$glibcxx" "$max_glibcxx" | sort -V | tail -1)" != "$max_glibcxx" ]; then
  echo "needed_libs: GLIBCXX_$glibcxx is newer than Ubuntu 22.04's GLIBCXX_$max_glibcxx" >&2
  bad=1
fi
exit $bad
