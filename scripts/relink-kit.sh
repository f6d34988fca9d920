#!/usr/bin/env bash
# Packs what a reader needs to link a program that has Qt linked in statically anew with a
# Qt of his own (the LGPL-3's offer): every object and library of the link but Qt's, and
# binden.sh, which repeats the build's link with QT standing for the Qt folder. For the CD's
# Linux program the launcher and the packing script come along, and binden.sh packs the
# program as the CD carries it.
# Usage: relink-kit.sh <build folder> <Qt folder of the build> <kit.tar.xz> spieldex.exe
#        relink-kit.sh <build folder> <Qt folder of the build> <kit.tar.xz> spieldex <launcher> <pack script>
set -euo pipefail
build=$(cd "$1" && pwd)
qt=$(cd "$2" && pwd)
kit=$3
program=$4
launcher=${5:-}
pack=${6:-}
rule=$(awk -v start="build bin/$program:" 'index($0, start) == 1 {found=1} found&&/^$/{exit} found' "$build/build.ninja")
[ -n "$rule" ] || { echo "relink-kit.sh: no link of $program in $build/build.ninja" >&2; exit 1; }
value() { sed -n "s/^  $1 = //p" <<<"$rule"; }
# The rule's own inputs (before "|"), then its flags and libraries.
inputs=$(head -n 1 <<<"$rule" | sed -e 's/^build [^:]*: [^ ]* //' -e 's/ |.*$//' -e 's/ ||.*$//')
flags=$(value FLAGS)
link_flags=$(value LINK_FLAGS)
libraries=$(value LINK_LIBRARIES)
compiler=$(sed -n '/^rule CXX_EXECUTABLE_LINKER__spieldex_/,/^$/s/^  command = .* && \([^ ]*\) \$FLAGS .*/\1/p' \
  "$build/CMakeFiles/rules.ninja" | head -n 1)
[ -n "$compiler" ] || { echo "relink-kit.sh: no linker command in $build/CMakeFiles/rules.ninja" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/spieldex-neu-binden/objekte"
words=()
count=0
for word in $inputs $libraries; do
  case $word in
    -*) words+=("$word") ;;
    "$qt"/*) words+=("\"\$QT${word#"$qt"}\"") ;;
    *)
      path=$word
      [ "${path#/}" != "$path" ] || path=$build/$word
      [ -f "$path" ] || { echo "relink-kit.sh: $word is not there" >&2; exit 1; }
      count=$((count + 1))
      name=$(printf '%02d-%s' "$count" "$(basename "$path")")
      cp "$path" "$stage/spieldex-neu-binden/objekte/$name"
      words+=("objekte/$name")
      ;;
  esac
done
compiler_name=$(basename "$compiler")
if [ "$program" = spieldex.exe ]; then
  strip_name=${compiler_name%%-g++*}-strip
  needs="$compiler_name und $strip_name aus mingw-w64"
  qt_parts="Core, Gui, Widgets und das Windows-Plattform-Plugin"
  output=spieldex.exe
  finish="# Ohne Symbole und ohne Zeitstempel, wie auf der CD.
SOURCE_DATE_EPOCH=0 $strip_name spieldex.exe
echo \"spieldex.exe neu gebunden\""
else
  [ -f "$launcher" ] && [ -f "$pack" ] || { echo "relink-kit.sh: the Linux program needs its launcher and pack script" >&2; exit 1; }
  strip --strip-all -o "$stage/spieldex-neu-binden/startprogramm" "$launcher"
  cp "$pack" "$stage/spieldex-neu-binden/packen.sh"
  needs="$compiler_name (GCC 12 von Debian 12), strip und xz"
  qt_parts="Core, Gui, Widgets, D-Bus und das xcb-Plattform-Plugin"
  output=spieldex.ungepackt
  finish="strip --strip-all spieldex.ungepackt
# Gepackt wie auf der CD: das Startprogramm, dahinter das Programm mit xz.
bash packen.sh startprogramm spieldex.ungepackt spieldex
echo \"spieldex neu gebunden (und spieldex.ungepackt, dasselbe ungepackt)\""
fi
cat > "$stage/spieldex-neu-binden/binden.sh" <<SCRIPT
#!/bin/sh
# Bindet $program neu: die Objekte dieses Ordners mit der Qt im Ordner QT (statisch
# gebaut, Qt 6.4, $qt_parts).
# Aufruf: binden.sh QT-ORDNER   (braucht $needs)
set -e
QT=\${1:?Aufruf: binden.sh QT-ORDNER}
cd "\$(dirname "\$0")"
$compiler_name $flags $link_flags ${words[*]} -o $output
$finish
SCRIPT
chmod +x "$stage/spieldex-neu-binden/binden.sh"
mkdir -p "$(dirname "$kit")"
# Compressed in blocks, on all cores.
tar -C "$stage" --owner=0 --group=0 --sort=name --mtime=@0 -cf - spieldex-neu-binden \
  | xz -T0 --block-size=8MiB -c > "$kit.part"
mv "$kit.part" "$kit"
