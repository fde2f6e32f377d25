#!/usr/bin/env bash
# The Debian package (scripts/lib/package-build): named
# vorthalune_<version>_<arch>.deb, its Depends (from dpkg-shlibdeps) name the
# libraries the program and the codec library link, and it holds exactly
# the installed layout below /usr, nothing of the tests or tools.
# Installing and removing it is scripts/package-check (by hand, minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=$("$root/scripts/lib/package-build")
depends=$(dpkg-deb -f "$deb" Depends)
for package in libopenmpt0 libsdl2-2.0-0 libjpeg62-turbo libgcrypt20 zlib1g libpng16-16 libavformat59 libavcodec59; do
  if ! grep -qE "(^|, )$package( |,|$)" <<<"$depends"; then
    echo "the package does not depend on $package: Depends: $depends" >&2
    exit 1
  fi
done

build=$(dirname "$deb")
{
  echo usr/bin/vorthalune
  echo usr/lib/vorthalune/libCorvaneEx.so
  echo usr/lib/vorthalune/libVorthaluneVideo.so
  echo usr/share/man/man6/vorthalune.6
  echo usr/share/vorthalune/vorthalune.it
  (cd "$build/show" && find gfx -type f \( -name '*.tga' -o -name '*.gfx' \)) | sed 's|^|usr/share/vorthalune/|'
} | sort >"$build/expected-files"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$build/package-files"
if ! diff "$build/expected-files" "$build/package-files"; then
  echo "the package's files differ from the installed layout (< expected, > in the package)" >&2
  exit 1
fi
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, $(wc -l <"$build/package-files") files;" \
  "Depends: $depends"
