#!/usr/bin/env bash
# The whole show under AddressSanitizer and UndefinedBehaviorSanitizer: a
# build of its own (build-asan: the program and the show's assets, made by
# the sanitized tools), then the whole show recorded offline with a fixed
# seed. It must end by itself (status 0, the recording's last event at the
# show's end, 310.55 s) with nothing on standard error: any sanitizer report
# (or leak) fails the step. Prints how long the build and the run took.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-asan"
t0=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DVT_SANITIZE=ON -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF >/dev/null
# The default target: the program, the codec library and every generated
# asset (pictures, fonts, the archive, the module).
cmake --build "$build" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log" >&2; exit 1; }
t1=$(date +%s)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/show" "$work/show"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
(cd "$work/show" && exec timeout 1800 ./vorthalune --record "$work/show.cast" --seed 1) 2>"$work/stderr" || status=$?
t2=$(date +%s)
if [ "$status" -ne 0 ] || [ -s "$work/stderr" ]; then
  echo "sanitizer show: the recording ended with status $status" >&2
  head -60 "$work/stderr" >&2
  exit 1
fi
last=$(tail -n 1 "$work/show.cast" | sed -n 's/^\[\([0-9.]*\),.*/\1/p')
if [ "$last" != "310.550000" ]; then
  echo "sanitizer show: the recording ends at '$last' s, not at the show's end (310.55 s)" >&2
  exit 1
fi
echo "sanitizer show: clean; build $((t1 - t0)) s, whole-show recording $((t2 - t1)) s" \
  "($(stat -c %s "$work/show.cast") bytes)"
