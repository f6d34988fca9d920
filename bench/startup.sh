#!/usr/bin/env bash
# The start-up as a reader sees it, as a whole process: from starting the program to its
# main window shown with the first page drawn, on the demo CD and on a CD of 100,000 games,
# and the program on Debian's shared Qt (the build for this machine's) on the demo CD's files,
# beside a bare Qt program on Debian's Qt that shows an empty frameless 640 x 480 window.
# The four are started in turn, $RUNS times (11), and the median of each is printed with
# its peak memory; the page cache holds their files (a warm start). With at-spi2-core, the
# demo CD's program twice more on a desktop with a session bus and the accessibility bus:
# demo_bus without a screen reader, demo_reader with one (it joins the registry).
# Usage: startup.sh <build folder>; without a display it runs itself under Xvfb.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
runs=${RUNS:-11}
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The CD of 100,000 games: the demo CD's program and files with tables of that size.
cp -r "$build/cd" "$work/cd100k"
rm -f "$work/cd100k/spdex_d.cds" "$work/cd100k/spdex_t.cds"
"$build/bin/mkdemo" "$work/cd100k" --games 100000 --tables-only >/dev/null
# The demo CD's files with the program on Debian's Qt, which finds its Qt on the system.
mkdir "$work/debianqt"
(cd "$build/cd" && cp -r spdex_d.cds spdex_t.cds spdexpic.bmp DATA fonts translations "$work/debianqt/")
cp "$build/bin/spieldex" "$work/debianqt/spieldex"

timer="$build/bin/startup_timer"
declare -A ms kib
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/atspi_bus.sh"
measure() { # name, program...
  local name=$1 bus=()
  shift
  case $name in
    demo_bus) screen_reader false; bus=(env DBUS_SESSION_BUS_ADDRESS="$session_bus_address") ;;
    demo_reader) screen_reader true; bus=(env DBUS_SESSION_BUS_ADDRESS="$session_bus_address") ;;
  esac
  read -r t k < <("${bus[@]}" "$timer" "$@")
  ms[$name]+="$t "
  kib[$name]+="$k "
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -A program=([bare]="$build/bin/bare_window" [demo]="$build/cd/spieldex" [big]="$work/cd100k/spieldex"
  [debianqt]="$work/debianqt/spieldex")
names=(bare demo big debianqt)
if [ -z "$(atspi_missing)" ] && start_session_bus && start_accessibility_bus; then
  trap 'stop_atspi_buses; rm -rf "$work"' EXIT
  program[demo_bus]=${program[demo]}
  program[demo_reader]=${program[demo]}
  names+=(demo_bus demo_reader)
else
  stop_atspi_buses
fi
for name in "${names[@]}"; do # once each to warm the page cache
  measure "$name" "${program[$name]}"
done
ms=() kib=()
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    measure "$name" "${program[$name]}"
  done
done

for name in "${names[@]}"; do
  echo "$name $(echo "${ms[$name]}" | median) $(echo "${kib[$name]}" | median)"
done
