#!/usr/bin/env bash
# For what share of the show the puff cloud adds more than a given part of the frame's
# brightness: the show is captured every STEP ms twice, as it is and with a black puff texture
# in a copy of the archive (the cloud then adds nothing), and each pair's mean luma (ffmpeg's
# signalstats, above its black level of 16) is compared.
#   tools/measure/puff_share.sh OUT [STEP_MS] [SIZE]    defaults: 100, 640x360
# Prints the share for parts of 1/2, 1/4 and 1/10; OUT/luma.tsv holds time, luma with and
# without the cloud. JUBILEE_BUILD (default build/) is the build folder; JOBS (default 3) the
# capture's processes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${JUBILEE_BUILD:-$root/build}")"
[ $# -ge 1 ] || { echo "usage: tools/measure/puff_share.sh OUT [STEP_MS] [SIZE]" >&2; exit 2; }
out="$(mkdir -p "$1" && realpath "$1")"
step="${2:-100}"
size="${3:-640x360}"
times=$(awk -v s="$step" 'BEGIN { for (t = 0; t < 195000; t += s) printf "%s%.3f", (t ? "," : ""), t / 1000 }')

# A demo folder whose archive holds a black puff texture of the same size.
rm -rf "$out/with" "$out/without" "$out/black"
mkdir -p "$out/black/data/oldies"
for f in "$build"/data/*; do ln -s "$f" "$out/black/data/"; done
rm "$out/black/data/oldies.zip"
cp "$build/data/oldies.zip" "$out/black/data/"
unzip -p "$build/data/oldies.zip" data/oldies/trebbopuff.png > "$out/black/puff.png"
dims=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 "$out/black/puff.png" | tr , x)
ffmpeg -loglevel error -y -f lavfi -i "color=black:s=$dims" -frames:v 1 -pix_fmt rgba "$out/black/data/oldies/trebbopuff.png"
(cd "$out/black" && zip -q data/oldies.zip data/oldies/trebbopuff.png && rm -r data/oldies puff.png)

capture() { xvfb-run -a -s "-screen 0 1280x720x24" "$build/jubilee-capture" --size "$size" --jobs "${JOBS:-3}" \
  --frames "$times" --out "$1" > /dev/null; }
(cd "$build" && capture "$out/with")
(cd "$out/black" && capture "$out/without")

luma() { ffmpeg -loglevel error -pattern_type glob -i "$1/*.png" \
  -vf signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=- -f null - | grep -o 'YAVG=[0-9.]*' | cut -d= -f2; }
paste <(ls "$out/with" | sed 's/\.png$//') <(luma "$out/with") <(luma "$out/without") > "$out/luma.tsv"
for part in 0.5 0.25 0.1; do
  awk -v f="$part" '{ n++; if ($2 > 16 && $2 - $3 > f * ($2 - 16)) m++ }
    END { printf "the cloud adds more than %s of the brightness in %d of %d frames: %.1f %% of the show\n", f, m, n, 100 * m / n }' "$out/luma.tsv"
done
