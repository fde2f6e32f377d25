#!/usr/bin/env bash
# The generated pictures are the same bytes in two builds from a clean
# tree: configure two fresh build folders, build only the generators'
# outputs in each and compare the gfx folders file by file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 2; do
  cmake -S "$root" -B "$work/b$n" -G Ninja -DVT_BUILD_BENCH=OFF -DVT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/b$n" --target show_fonts show_pictures >/dev/null
done
count=$(find "$work/b1/show/gfx" -name '*.tga' | wc -l)
if [ "$count" -lt 14 ]; then
  echo "expected 14 generated pictures, found $count" >&2
  exit 1
fi
diff -r "$work/b1/show/gfx" "$work/b2/show/gfx"
echo "assets reproducible: $count pictures identical in two clean builds"
