#!/usr/bin/env bash
# Builds Qt's qtbase from Debian's own source package, static, release and minimal, once per
# Qt version and configuration, and prints the folder it is installed in. Every later call
# with the same configuration prints that folder at once.
#
#   windows   cross-built with mingw-w64 for 64-bit Windows: Core, Gui, Widgets and the
#             Windows platform plugin; Qt's bundled zlib, libpng, FreeType, HarfBuzz and
#             PCRE2; Debian's Qt 6.4.2 is the host Qt, so no host tools are built. The test
#             library comes too, for the unit tests; the program does not link it.
#   linux     built for this machine, for the CD's Linux program: Core, Gui, Widgets and the
#             xcb platform plugin; fontconfig, FreeType, zlib, libpng, X11 and xcb from the
#             system (a desktop has them), HarfBuzz and PCRE2 bundled; D-Bus opened at run
#             time for the AT-SPI bridge (screen readers); no glib, journald, ICU, OpenGL or
#             Vulkan; optimised for size, with link-time
#             optimisation, each function and datum in a section of its own, so the
#             program's link drops what it does not call.
#
# Both leave out the widgets, formats and services the program never shows or uses.
# The cache is $SPIELDEX_CACHE (by default ~/.cache/spieldex): src/ holds the unpacked
# source, qt-<version>-<target>-<key>/ each build's result, <key> a hash of the
# configuration (options, toolchain file, compiler), so a changed configuration builds
# anew beside the old one.
# Usage: build-qt.sh windows|linux
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
target=${1:?usage: build-qt.sh windows|linux}
qt_version=6.4.2
debian_version=6.4.2+dfsg-10
cache=${SPIELDEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spieldex}
jobs=${JOBS:-$(nproc)}

common_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_icu=OFF
  -DFEATURE_png=ON -DFEATURE_freetype=ON
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_sql_sqlite=OFF -DFEATURE_zstd=OFF
)

case $target in
  windows)
    toolchain=$project/cmake/toolchains/mingw-w64-x86_64.cmake
    compiler=x86_64-w64-mingw32-g++-posix
    packages=(g++-mingw-w64-x86-64-posix ninja-build cmake perl qt6-base-dev qt6-base-dev-tools dpkg-dev)
    target_options=(
      -DQT_HOST_PATH=/usr
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
      -DFEATURE_direct2d1_1=OFF   # -no-feature-direct2d would also drop DirectWrite's font database
      -DFEATURE_tabletevent=OFF   # Debian's source lacks the third-party wintab headers
      -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
      -DFEATURE_testlib=ON
    )
    ;;
  linux)
    toolchain=
    compiler=g++
    packages=(g++ ninja-build cmake perl pkg-config dpkg-dev
      libfontconfig-dev libfreetype-dev libpng-dev zlib1g-dev libx11-dev libx11-xcb-dev
      libxcb1-dev libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev libxcb-randr0-dev
      libxcb-render-util0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev
      libxcb-sync-dev libxcb-util-dev libxcb-xfixes0-dev libxcb-xkb-dev libxcb-xinput-dev
      libxkbcommon-dev libxkbcommon-x11-dev libatspi2.0-dev)
    target_options=(
      -DFEATURE_xcb=ON -DFEATURE_fontconfig=ON
      -DFEATURE_system_zlib=ON -DFEATURE_system_png=ON -DFEATURE_system_freetype=ON
      -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
      -DFEATURE_glib=OFF -DFEATURE_journald=OFF -DFEATURE_libudev=OFF -DFEATURE_gtk3=OFF
      -DFEATURE_evdev=OFF -DFEATURE_libinput=OFF -DFEATURE_tslib=OFF -DFEATURE_mtdev=OFF
      -DFEATURE_egl=OFF -DFEATURE_eglfs=OFF -DFEATURE_linuxfb=OFF -DFEATURE_vnc=OFF
      -DFEATURE_xcb_glx_plugin=OFF -DFEATURE_xcb_egl_plugin=OFF
      -DFEATURE_optimize_size=ON -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON
      -DFEATURE_qmake=OFF -DFEATURE_androiddeployqt=OFF
      -DFEATURE_testlib=OFF
      # Screen readers reach the program over AT-SPI: Qt's D-Bus module opens the system's
      # libdbus only when it is first used, so a start without a session bus reads nothing more.
      # (given after the common -DFEATURE_dbus=OFF, so it wins)
      -DFEATURE_dbus=ON -DINPUT_dbus=runtime -DFEATURE_accessibility=ON
      -DFEATURE_accessibility_atspi_bridge=ON
      # Widgets, formats and services the program never shows or uses.
      -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF
      -DFEATURE_dockwidget=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_fontdialog=OFF
      -DFEATURE_colordialog=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_mdiarea=OFF
      -DFEATURE_toolbox=OFF -DFEATURE_undoview=OFF -DFEATURE_wizard=OFF
      -DFEATURE_keysequenceedit=OFF -DFEATURE_splashscreen=OFF -DFEATURE_commandlinkbutton=OFF
      -DFEATURE_graphicsview=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_columnview=OFF
      -DFEATURE_datawidgetmapper=OFF -DFEATURE_textbrowser=OFF -DFEATURE_inputdialog=OFF
      -DFEATURE_errormessage=OFF -DFEATURE_statustip=OFF -DFEATURE_whatsthis=OFF -DFEATURE_effects=OFF
      -DFEATURE_statusbar=OFF
      -DFEATURE_radiobutton=OFF -DFEATURE_formlayout=OFF -DFEATURE_scroller=OFF
      -DFEATURE_listwidget=OFF -DFEATURE_treewidget=OFF -DFEATURE_tablewidget=OFF
      -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
      -DFEATURE_desktopservices=OFF -DFEATURE_timezone=OFF
      -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
      -DFEATURE_transposeproxymodel=OFF -DFEATURE_concatenatetablesproxymodel=OFF
      -DFEATURE_undogroup=OFF -DFEATURE_undostack=OFF -DFEATURE_undocommand=OFF
      -DFEATURE_movie=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
      -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
      -DFEATURE_systemtrayicon=OFF -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
      # The file dialog finds a file's type in the system's own database, as Debian's Qt does.
      -DFEATURE_mimetype_database=OFF
    )
    ;;
  *) echo "build-qt.sh: unknown target $target" >&2; exit 2 ;;
esac
[ -z "$toolchain" ] || target_options+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")

# The key: what the build is made of, not where this project lies.
key=$( (echo "$qt_version $debian_version $target"
        printf '%s\n' "${common_options[@]}" "${target_options[@]}" | grep -v '^-DCMAKE_TOOLCHAIN_FILE='
        [ -z "$toolchain" ] || cat "$toolchain"
        command -v "$compiler" >/dev/null && "$compiler" -dumpfullversion) | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$target-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

"$here/install-deps.sh" "${packages[@]}" >&2
source_dir=$("$here/debian-source.sh" "qt6-base=$debian_version" "$cache/src")
build_dir=$cache/build-qt-$target-$key
rm -rf "$build_dir" "$prefix"
mkdir -p "$build_dir"
started=$(date +%s)
echo "Building Qt $qt_version ($target) into $prefix: about 20 minutes on two cores" >&2
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${common_options[@]}" "${target_options[@]}" >"$build_dir/configure.log" 2>&1 \
  || { tail -n 40 "$build_dir/configure.log" >&2; exit 1; }
# Past a failed file to the end, so that a failed build names every file that failed.
cmake --build "$build_dir" --parallel "$jobs" -- -k 0 >"$build_dir/build.log" 2>&1 \
  || { grep -E -B2 -A8 'error|FAILED' "$build_dir/build.log" | tail -n 60 >&2; exit 1; }
cmake --install "$build_dir" >"$build_dir/install.log" 2>&1 \
  || { tail -n 20 "$build_dir/install.log" >&2; exit 1; }
rm -rf "$build_dir"
touch "$prefix/.complete"
echo "Qt $qt_version ($target) built in $(( ($(date +%s) - started) / 60 )) minutes" >&2
echo "$prefix"
