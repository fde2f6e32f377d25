#!/usr/bin/env bash
# Exports the whole show as a video on two cores (taskset -c 0,1, or the
# cores in VT_CORES) and prints the time, the file's size and the frames
# encoded a second, then checks the file with ffprobe: one H.264 stream of
# 1280 by 800 at 60/1 with 18,633 frames, one AAC stream at 44,100 Hz in
# stereo, every duration within one frame of 310.55 s, and the index
# ("moov") before the data ("mdat"). Exit status 1 when a check fails.
#   scripts/perf/video.sh [SHOW_DIR] [program options...]
# SHOW_DIR defaults to build/show; VT_VIDEO_OUT keeps the file there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
show=$root/build/show
if [ $# -gt 0 ] && [ -d "$1" ]; then
  show=$1
  shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${VT_VIDEO_OUT:-$work/show.mp4}
cores=${VT_CORES:-0,1}

start=$(date +%s.%N)
taskset -c "$cores" "$show/vorthalune" --seed 1 --video "$out" "$@"
end=$(date +%s.%N)
frames=18633
awk -v s="$start" -v e="$end" -v b="$(stat -c %s "$out")" -v f="$frames" -v c="$cores" 'BEGIN {
  t = e - s
  printf "video: %.1f s on cores %s, %.1f MiB, %.1f frames a second\n", t, c, b / 1048576, f / t
}'

fail=0
check() {
  if [ "$2" = "$3" ]; then echo "ok   $1: $2"; else echo "FAIL $1: $2, expected $3"; fail=1; fi
}
probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of csv=p=0 "$out"; }
check "streams" "$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$out" | tr '\n' ' ')" "video audio "
check "video" "$(probe v:0 stream=codec_name,width,height,r_frame_rate,avg_frame_rate,nb_frames)" \
  "h264,1280,800,60/1,60/1,$frames"
check "audio" "$(probe a:0 stream=codec_name,sample_rate,channels)" "aac,44100,2"
check "colour" "$(probe v:0 stream=pix_fmt,color_range,color_space,color_primaries,color_transfer)" \
  "yuv420p,tv,bt709,bt709,bt709"
for what in "v:0 stream=duration" "a:0 stream=duration" "v:0 format=duration"; do
  d=$(probe $what | head -1)
  check "duration ($what)" "$(awk -v d="$d" 'BEGIN { print (d - 310.55 <= 1/60 && 310.55 - d <= 1/60) ? "within a frame" : d }')" \
    "within a frame"
done
# The top-level boxes in file order: the index must come first.
boxes=$(python3 - "$out" <<'PY'
import struct, sys
names = []
with open(sys.argv[1], "rb") as f:
    while True:
        head = f.read(8)
        if len(head) < 8:
            break
        size, name = struct.unpack(">I4s", head)
        if size == 1:
            size = struct.unpack(">Q", f.read(8))[0] - 8
        names.append(name.decode())
        f.seek(size - 8, 1)
print(" ".join(n for n in names if n in ("moov", "mdat")))
PY
)
check "boxes" "$boxes" "moov mdat"
exit $fail
