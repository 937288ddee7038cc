#!/usr/bin/env bash
# Runs the portable archive where nothing but glibc, Mesa's GL and the X11 client libraries is
# installed (a minimal Debian root, tools/deps/linux_root.sh): its jubilee-capture must draw the
# frame at 93 s (the Vop hall) as the normal build's does. Called by ./check after the normal
# build; needs root (chroot, mounts in a private mount namespace) and Xvfb on the host.
# JUBILEE_ARCHIVE_STILL=FILE keeps the archive's still there, to look at.
set -euo pipefail
cd "$(dirname "$0")/../.."
at=93
if [ "$(id -u)" -ne 0 ]; then
  echo "archive test: needs root (debootstrap, chroot); JUBILEE_SKIP_ARCHIVE=1 skips it" >&2
  exit 1
fi
# Both runs draw that still alone.
capture_args="--frames $at --jobs 1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
archive="$(tools/release/linux_archive.sh "$work/dist")"
root="$(tools/deps/linux_root.sh)"
# The run proves something only where the libraries the archive links in are absent.
present="$(find "$root/usr/lib" "$root/lib" \( -name 'libSDL2*' -o -name 'libIrrlicht*' \
  -o -name 'libpng*' -o -name 'libjpeg*' \) -print -quit)"
if [ -n "$present" ]; then
  echo "archive test: the minimal root holds $present" >&2
  exit 1
fi
tar -C "$work" -xzf "$archive"
app="$work/$(basename "$archive" .tar.gz)"
mkdir -p "$work/tmp/.X11-unix" "$work/ref"
# One X server for both runs; the root sees its socket and its cookie through /tmp.
export app capture_args root work
# The programs' own reports go to logs, shown when something fails.
if ! xvfb-run -a -s "-screen 0 1280x720x24" bash -euo pipefail -c '
  build/jubilee-capture $capture_args --out "$work/ref" >"$work/ref.log" 2>&1
  cp "$XAUTHORITY" "$work/tmp/Xauthority"
  unshare --mount --propagation private bash -euo pipefail -c "
    mount --bind \"\$app\" \"\$root/mnt/jubilee\"
    mount --bind \"\$work/tmp\" \"\$root/tmp\"
    mount --bind /tmp/.X11-unix \"\$root/tmp/.X11-unix\"
    mount --bind /dev \"\$root/dev\"
    mount -t proc proc \"\$root/proc\"
    chroot \"\$root\" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp DISPLAY=\"\$DISPLAY\" \
      XAUTHORITY=/tmp/Xauthority /mnt/jubilee/jubilee-capture \$capture_args --out /tmp/out \
      >\"\$work/tmp/root.log\" 2>&1
  "
'; then
  tail -n 20 "$work/ref.log" "$work/tmp/root.log" >&2 || true
  echo "archive test: a capture failed (normal build, then the archive in the minimal root)" >&2
  exit 1
fi

still="$(printf '%03d.000.png' "$at")"
ours="$work/tmp/out/$still"
ref="$work/ref/$still"
for f in "$ref" "$ours"; do
  [ -f "$f" ] || { echo "archive test: no still $f" >&2; exit 1; }
done
if [ -n "${JUBILEE_ARCHIVE_STILL:-}" ]; then cp "$ours" "$JUBILEE_ARCHIVE_STILL"; fi
if cmp -s "$ref" "$ours"; then
  echo "archive test: the archive in a minimal root draws ${at} s byte for byte as the normal build"
  exit 0
fi
# Same Mesa and the engine from the same source: anything beyond rounding is a fault.
psnr="$(ffmpeg -hide_banner -nostats -i "$ref" -i "$ours" -lavfi psnr -f null - 2>&1 |
  sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p')"
echo "archive test: the frame at ${at} s differs from the normal build's, PSNR $psnr dB" >&2
if [ "$psnr" = inf ] || awk -v p="$psnr" 'BEGIN { exit !(p >= 40) }'; then exit 0; fi
exit 1
