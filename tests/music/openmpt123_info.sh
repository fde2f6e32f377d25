#!/usr/bin/env bash
# The built module as a stock player reads it: `openmpt123 --info` gives a
# duration of at most MAX_SECONDS and at least MIN_CHANNELS channels.
#   openmpt123_info.sh MODULE MAX_SECONDS MIN_CHANNELS
# Skipped (status 77) when openmpt123 is not installed.
set -euo pipefail
module=$1
max_seconds=$2
min_channels=$3
command -v openmpt123 >/dev/null || {
  echo "openmpt123 is not installed (Debian package openmpt123, in scripts/packages.txt): skipped"
  exit 77
}
[ -f "$module" ] || { echo "no module at $module"; exit 1; }
info=$(openmpt123 --info "$module" 2>&1)
duration=$(sed -n 's/^Duration\.*: *//p' <<<"$info")
channels=$(sed -n 's/^Channels\.*: *//p' <<<"$info")
if [ -z "$duration" ] || [ -z "$channels" ]; then
  echo "openmpt123 --info gave no duration or channel count:"
  echo "$info"
  exit 1
fi
# The duration reads [[H:]MM:]SS.mmm.
seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; printf "%.3f", s }' <<<"$duration")
echo "openmpt123: duration $duration ($seconds s), $channels channels"
awk -v s="$seconds" -v max="$max_seconds" 'BEGIN { exit !(s <= max) }' ||
  { echo "the module lasts $seconds s, longer than $max_seconds s"; exit 1; }
[ "$channels" -ge "$min_channels" ] || { echo "$channels channels, fewer than $min_channels"; exit 1; }
