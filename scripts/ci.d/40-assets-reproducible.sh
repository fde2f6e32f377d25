#!/usr/bin/env bash
# The generated assets are the same bytes in every build: a fresh build
# folder makes only the generators' outputs (the pictures and glyph
# pictures, the archive with the impact sheet, the module) and they are
# compared file by file with those of the main build in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
main="$root/build/show"
if [ ! -f "$main/vorthalune.it" ] || [ ! -f "$main/gfx/vorthalune.gfx" ]; then
  echo "assets reproducible: $main holds no built show (run scripts/build first)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$root" -B "$work/b" -G Ninja -DVT_BUILD_BENCH=OFF -DVT_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/b" --target show_fonts show_pictures show_archive vt_music_module >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }
count=$(find "$work/b/show/gfx" -name '*.tga' | wc -l)
if [ "$count" -lt 14 ]; then
  echo "expected 14 generated pictures, found $count" >&2
  exit 1
fi
diff -r "$work/b/show/gfx" "$main/gfx"
cmp "$work/b/show/vorthalune.it" "$main/vorthalune.it"
echo "assets reproducible: $count pictures, the archive and the module identical in a fresh build and build/"
