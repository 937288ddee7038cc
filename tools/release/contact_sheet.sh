#!/usr/bin/env bash
# Makes the contact sheet: 24 stills across the show at 1920x1080 (the opening titles, the
# logo, the seven scenes, their hand-overs and the closing texts), each labelled with its time
# and tiled 6x4 into one JPEG. The stills come from jubilee-capture's fixed clock, so a remake
# gives the same pictures.
#   tools/release/contact_sheet.sh [OUT.jpg]      default: docs/contact_sheet.jpg
#   tools/release/contact_sheet.sh --times        prints the still times, for --frames
# Environment:
#   CONTACT_STILLS=DIR    tile stills already captured in DIR (named as jubilee-capture names
#                         them) instead of capturing; times without a still are left out
#   JUBILEE_CAPTURE=PATH  the capture program (default build/jubilee-capture)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/docs/contact_sheet.jpg}"
capture="${JUBILEE_CAPTURE:-$root/build/jubilee-capture}"
font=/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf

# Two to four times per scene and page, in seconds, a few just after a hand-over.
times=(5 12 20 26 31 40 47 52 58 64 69 76 86 93 99 103 108 118 128 137 146 160 180 190)

contact_times() { (IFS=,; echo "${times[*]}"); }
still_name() { printf '%03d.000.png' "$1"; }
if [ "${1:-}" = --times ]; then
  contact_times
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
stills="${CONTACT_STILLS:-}"
if [ -z "$stills" ]; then
  stills="$work/stills"
  xvfb-run -a -s "-screen 0 1280x720x24" "$capture" --size 1920x1080 \
    --frames "$(contact_times)" --out "$stills" 2>"$work/capture.log" \
    || { cat "$work/capture.log" >&2; exit 1; }
fi

n=0
for t in "${times[@]}"; do
  still="$stills/$(still_name "$t")"
  [ -f "$still" ] || continue
  n=$((n + 1))
  label="$(printf '%d\\:%02d' $((t / 60)) $((t % 60)))"
  ffmpeg -loglevel error -y -i "$still" -vf "scale=384:216:flags=area,drawtext=fontfile=$font:text='$label':x=8:y=h-th-8:fontsize=16:fontcolor=white@0.85:shadowcolor=black@0.6:shadowx=1:shadowy=1" \
    "$work/$(printf '%02d' "$n").png"
done
if [ "$n" -eq 0 ]; then
  echo "contact_sheet: no stills in $stills" >&2
  exit 1
fi
rows=$(((n + 5) / 6))
mkdir -p "$(dirname "$out")"
ffmpeg -loglevel error -y -framerate 1 -i "$work/%02d.png" \
  -vf "tile=6x$rows:padding=4:margin=4:color=0x101821" -frames:v 1 -q:v 4 "$out"
echo "contact_sheet: $out ($n of ${#times[@]} stills, $(($(stat -c %s "$out") / 1024)) KB)"
