#!/usr/bin/env bash
# manpage_check.sh PAGE PROGRAM
# The manual page renders with man and groff without a warning, and its
# OPTIONS section lists exactly the options PROGRAM --help lists.
set -euo pipefail
page=$1
program=$2
command -v man >/dev/null || { echo "man is not installed (package man-db)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err"
groff -man -ww -z "$page" 2>>"$work/man.err"
if [ -s "$work/man.err" ]; then
  echo "the manual page renders with warnings:" >&2
  cat "$work/man.err" >&2
  exit 1
fi

# The option names: at the start of a help line, and in the page's tags.
"$program" --help | sed -nE 's/^  (--[a-z-]+).*/\1/p' | sort >"$work/help.names"
sed -n '/^OPTIONS$/,/^KEYS$/p' "$work/page.txt" |
  sed -nE 's/^       (-[a-z], )?(--[a-z-]+).*/\2/p' | sort >"$work/page.names"
if [ "$(wc -l <"$work/help.names")" -lt 10 ]; then
  echo "--help lists only $(wc -l <"$work/help.names") options" >&2
  exit 1
fi
if ! diff "$work/help.names" "$work/page.names"; then
  echo "the options of --help (<) and of the manual page (>) differ" >&2
  exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" "$work/page.txt" || { echo "no section $section" >&2; exit 1; }
done
echo "manual page: $(wc -l <"$work/help.names") options as in --help, no warnings"
