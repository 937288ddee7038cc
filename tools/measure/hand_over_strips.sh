#!/usr/bin/env bash
# The nine scene hand-overs frame by frame: stills at -0.5, 0, +0.5 and +1.0 s around each,
# one strip a hand-over (OUT/handover_T.png) and all nine stacked (OUT/handovers.png).
#   tools/measure/hand_over_strips.sh OUT       JUBILEE_BUILD (default build/): the build folder
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${JUBILEE_BUILD:-$root/build}")"
[ $# -ge 1 ] || { echo "usage: tools/measure/hand_over_strips.sh OUT" >&2; exit 2; }
out="$(mkdir -p "$1" && realpath "$1")"
hand_overs=(14.33 29.738 50.992 67.947 84.958 101.955 110.44 135.922 152.933)
offsets=(-0.5 0 0.5 1.0)
at() { awk -v h="$1" -v d="$2" -v f="$3" 'BEGIN { printf f, h + d }'; }
times=$(for h in "${hand_overs[@]}"; do for d in "${offsets[@]}"; do at "$h" "$d" "%.3f,"; done; done)
(cd "$build" && xvfb-run -a -s "-screen 0 1280x720x24" ./jubilee-capture --frames "${times%,}" \
  --out "$out/stills" --jobs "${JOBS:-3}" > /dev/null)
rows=()
for h in "${hand_overs[@]}"; do
  inputs=()
  for d in "${offsets[@]}"; do inputs+=(-i "$out/stills/$(at "$h" "$d" "%07.3f").png"); done
  ffmpeg -loglevel error -y "${inputs[@]}" -filter_complex \
    "[0]scale=480:270[a];[1]scale=480:270[b];[2]scale=480:270[c];[3]scale=480:270[d];[a][b][c][d]hstack=4" \
    "$out/handover_$h.png"
  rows+=(-i "$out/handover_$h.png")
done
ffmpeg -loglevel error -y "${rows[@]}" -filter_complex "vstack=${#hand_overs[@]}" "$out/handovers.png"
