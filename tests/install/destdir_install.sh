#!/usr/bin/env bash
# destdir_install.sh BUILD_DIR PREFIX SHOW_DIR layout|play
# Installs the build's component into a DESTDIR staging folder.
#  layout: the staging folder holds exactly the installed layout below
#    PREFIX (the data files the same bytes as in SHOW_DIR) and its manual
#    page passes manpage_check.sh.
#  play: the staged program plays a short recording byte-identical to the
#    one made in SHOW_DIR, run by its staged path from a temporary folder,
#    from / and through a symlink, and with VORTHALUNE_DATA; no file appears
#    in the current folder. The staged folders are bound over PREFIX in a
#    private mount namespace, where the program looks for its data and codec
#    library (the install prefix baked in at configure time). Needs the
#    program's data-folder search (it reads VORTHALUNE_DATA); without it, or
#    without mount namespaces, the check is skipped (status 77).
set -euo pipefail
build=$1
prefix=$2
show=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
root=$stage$prefix

DESTDIR=$stage cmake --install "$build" --component vorthalune >"$work/install.log"

if [ "$mode" = layout ]; then
  {
    echo "bin/vorthalune"
    echo "lib/vorthalune/libCorvaneEx.so"
    echo "lib/vorthalune/libVorthaluneVideo.so"
    echo "share/man/man6/vorthalune.6"
    echo "share/vorthalune/vorthalune.it"
    (cd "$show" && find gfx -type f | sed 's|^|share/vorthalune/|')
  } | sed "s|^|${prefix#/}/|" | sort >"$work/expected"
  (cd "$stage" && find . ! -type d | sed 's|^\./||' | sort) >"$work/actual"
  if ! diff "$work/expected" "$work/actual"; then
    echo "the staging folder differs from the layout (< expected, > installed)" >&2
    exit 1
  fi
  [ "$(grep -c '\.tga$' "$work/actual")" -ge 14 ] || { echo "fewer than 14 pictures installed" >&2; exit 1; }
  (cd "$show" && find gfx vorthalune.it -type f) | while read -r file; do
    cmp "$show/$file" "$root/share/vorthalune/$file"
  done
  bash "$here/manpage_check.sh" "$root/share/man/man6/vorthalune.6" "$root/bin/vorthalune"
  echo "staged layout: $(wc -l <"$work/actual") files below $prefix"
  exit 0
fi

if ! grep -q VORTHALUNE_DATA "$root/bin/vorthalune"; then
  echo "SKIP: the program has no data-folder search (VORTHALUNE_DATA) yet"
  exit 77
fi
if [ ! -d "$prefix" ] || [ "$prefix" = / ] || [ "$prefix" = /usr ]; then
  echo "SKIP: the prefix $prefix is not a folder that can be covered for the test"
  exit 77
fi
ns=(unshare -m)
[ "$(id -u)" -eq 0 ] || ns=(unshare -rm)
if ! "${ns[@]}" true 2>/dev/null; then
  echo "SKIP: no private mount namespace here (${ns[*]})"
  exit 77
fi

steps=(--steps 120 --seed 1)
(cd "$show" && ./vorthalune --record "$work/reference.cast" "${steps[@]}" >/dev/null)
mkdir -p "$work/cwd" "$work/links" "$work/out"
ln -s "$root/bin/vorthalune" "$work/links/vorthalune"

# In the namespace: the staged prefix over PREFIX, then each way of starting
# the staged program: "folder|environment|program".
cat >"$work/runs" <<RUNS
$work/cwd||$root/bin/vorthalune
/||$root/bin/vorthalune
$work/cwd||$work/links/vorthalune
$work/cwd|VORTHALUNE_DATA=$root/share/vorthalune|$root/bin/vorthalune
RUNS
"${ns[@]}" bash -euo pipefail -c '
  mount --bind "$1" "$2"
  "$2/bin/vorthalune" --version
  n=0
  while IFS="|" read -r folder environment program; do
    n=$((n + 1))
    before=$(ls -A "$folder")
    (cd "$folder" && env $environment "$program" --record "$3/out/$n.cast" "${@:5}" >/dev/null) ||
      { echo "run $n ($folder, $environment $program) failed" >&2; exit 1; }
    [ "$(ls -A "$folder")" = "$before" ] || { echo "run $n wrote into $folder" >&2; exit 1; }
    cmp "$3/reference.cast" "$3/out/$n.cast"
  done <"$4"
  echo "$n runs of the staged program, each recording identical to the show folder'"'"'s"
' namespace "$root" "$prefix" "$work" "$work/runs" "${steps[@]}"
