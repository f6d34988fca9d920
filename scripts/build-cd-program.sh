#!/usr/bin/env bash
# Builds the CD's Linux program beside the build for this machine, on our own static Qt
# (build-qt.sh linux) and static xkbcommon, and puts it into that build's CD folder: the
# launcher with the program compressed behind it, which a start reads in one sweep.
# Usage: build-cd-program.sh <host build folder> [<CD program build folder>]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
host_build=$(cd "$1" && pwd)
cd_build=${2:-$host_build/cdprogram}
jobs=${JOBS:-$(nproc)}
cache=${SPIELDEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spieldex}

"$here/install-deps.sh" g++ ninja-build cmake meson bison pkg-config xz-utils liblzma-dev icu-devtools \
  libsqlite3-dev libicu-dev libpng-dev zlib1g-dev libxcb-xkb-dev dpkg-dev >&2
qt=$("$here/build-qt.sh" linux)

# xkbcommon, which Qt's xcb plugin needs and Debian ships as shared libraries only: built
# static from Debian's source of the installed version, once, into the cache. Keymaps come
# from the X server; the paths below are the system's, as Debian's own build sets them.
xkb_version=$(dpkg-query -W -f='${source:Version}' libxkbcommon0)
xkb_options=(-Ddefault_library=static -Dbuildtype=release -Denable-wayland=false -Denable-x11=true
  -Denable-docs=false -Denable-xkbregistry=false -Denable-tools=false
  -Dxkb-config-root=/usr/share/X11/xkb -Dxkb-config-extra-path=/etc/xkb -Dx-locale-root=/usr/share/X11/locale)
xkb_key=$( (echo "$xkb_version"; printf '%s\n' "${xkb_options[@]}"; gcc -dumpfullversion) | sha256sum | cut -c1-12)
xkb=$cache/xkbcommon-$xkb_key
if [ ! -f "$xkb/.complete" ]; then
  xkb_src=$("$here/debian-source.sh" "libxkbcommon=$xkb_version" "$cache/src")
  rm -rf "$xkb" "$cache/build-xkbcommon"
  meson setup "$cache/build-xkbcommon" "$xkb_src" --prefix="$xkb" --libdir=lib "${xkb_options[@]}" >/dev/null
  ninja -C "$cache/build-xkbcommon" install >/dev/null
  rm -rf "$cache/build-xkbcommon"
  touch "$xkb/.complete"
fi

# A build made on another Qt (a changed configuration) starts afresh: CMake keeps what it
# found the first time.
if [ -f "$cd_build/CMakeCache.txt" ] && ! grep -qxE "SPIELDEX_QT:[A-Z]+=$qt" "$cd_build/CMakeCache.txt"; then
  rm -rf "$cd_build"
fi
PKG_CONFIG_PATH=$xkb/lib/pkgconfig cmake -S "$project" -B "$cd_build" -G Ninja \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_PREFIX_PATH="$xkb;$qt" \
  -DSPIELDEX_CD_PROGRAM=ON -DSPIELDEX_HOST_BUILD="$host_build" -DSPIELDEX_TESTS=OFF \
  -DSPIELDEX_QT="$qt" -DSPIELDEX_SOURCES="$cache/src" >/dev/null
cmake --build "$cd_build" --parallel "$jobs"
