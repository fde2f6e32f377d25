#!/usr/bin/env bash
# The five character tables are built at every start while the viewer
# waits: one start-up's builds must stay within 2.5e8 instructions under
# callgrind (the plain algorithm takes about 1.2e9). Also checks that the
# run found the known distinct-colour counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool="$root/build/bench/ascii/ascii_tables_once"
limit=250000000
if [ ! -x "$tool" ]; then
  echo "table build cost: $tool not built (benchmarks off?)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$tool" --progress >"$work/out.txt" 2>"$work/log.txt"
counts=$(cat "$work/out.txt")
if [ "$counts" != "513 278 5782 80 39" ]; then
  echo "table build cost: unexpected counts: $counts" >&2
  exit 1
fi
refs=$(sed -n 's/.*I *refs: *\([0-9,]*\).*/\1/p' "$work/log.txt" | tr -d ,)
echo "table build cost: $refs instructions for the five builds with progress output (limit $limit)"
[ "$refs" -le "$limit" ]
