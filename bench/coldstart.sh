#!/usr/bin/env bash
# The start from the disc itself, as a reader with a CD drive meets it. Three CD folders lie
# on one read-only image through a loop device, each as its own CD would lay it out:
#   cd        the CD folder as make cd lays it: the CD's program, on our static Qt, its
#             files in the image in the order a start reads them;
#   debianqt  the same CD with the program on Debian's shared Qt and the libraries it loads
#             beside it in lib/ (the CD before), its files in path order as xorriso lays them;
#   bare      a bare Qt window on Debian's Qt, bundled the same way: what any Qt program on a
#             CD costs.
# And the CD folder's program twice more, on a desktop with a session bus and the
# accessibility bus running (at-spi2-core; left out, saying so, where it is missing):
#   cd_bus    no screen reader on;
#   cd_reader a screen reader's desktop: the screen reader on, the program joins the registry.
# Before each start every cache is dropped; the device reads ahead 128 KiB, as a CD drive
# does, and the kernel's block I/O throttle (cgroup v1 blkio.throttle.read_bps_device, or
# io.max under cgroup v2) holds its reads to 3.6 MB/s, a 24x drive or the inner edge of a
# 52x one, where an image's first files lie. Prints a line per folder: its name, the median
# milliseconds to the first page, the bytes and read requests the device served, the peak
# resident KiB. Needs root, a loop device and the throttle; where one is missing it prints
# "SKIPPED: <why>" and no figure. RUNS sets the starts per folder (default 3).
# Usage: coldstart.sh <build folder>   (under X; startup.sh's timer reports the first page)
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-3}
rate=3600000
skip() { echo "SKIPPED: $*"; exit 0; }

[ "$(id -u)" = 0 ] || skip "needs root for the loop device, the throttle and dropping the caches"
[ -w /proc/sys/vm/drop_caches ] || skip "the page cache cannot be dropped here"
losetup -f >/dev/null 2>&1 || skip "no free loop device"
if [ -f /sys/fs/cgroup/blkio/blkio.throttle.read_bps_device ]; then
  cgroup=/sys/fs/cgroup/blkio/spieldex-coldstart
elif [ -f /sys/fs/cgroup/cgroup.controllers ] && grep -qw io /sys/fs/cgroup/cgroup.controllers; then
  cgroup=/sys/fs/cgroup/spieldex-coldstart
else
  skip "no block I/O throttle (cgroup v1 blkio or cgroup v2 io) here"
fi
[ -x "$build/cd/spieldex" ] && [ ! -d "$build/cd/lib" ] || skip "the CD's program is not laid out: make cd first"

work=$(mktemp -d)
device=
cleanup() {
  mountpoint -q "$work/mnt" 2>/dev/null && umount "$work/mnt"
  [ -n "$device" ] && losetup -d "$device" 2>/dev/null
  [ -d "$cgroup" ] && rmdir "$cgroup" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The two folders on Debian's Qt, laid out as the build for this machine lays its CD folder.
layout_on_debian_qt() { # program, folder
  local plugins
  plugins=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS)
  cmake -DEXE="$1" -DCD="$2" -DXCB_PLUGIN="$plugins/platforms/libqxcb.so" \
    -DQT_TRANSLATIONS="$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_TRANSLATIONS)" -DQMPACK="$build/bin/qmpack" \
    -DFONTS=/usr/share/fonts/truetype/liberation2 \
    -DFONT_LICENCE="$project/src/resources/fonts/LICENSE-Liberation.txt" -DSTRIP=strip -DPATCHELF=patchelf \
    -P "$project/cmake/DeployCd.cmake" >/dev/null
}
mkdir -p "$work/media" "$work/mnt"
cp -a "$build/cd" "$work/media/cd"
layout_on_debian_qt "$build/bin/spieldex" "$work/media/debianqt"
(cd "$build/cd" && cp -a spdex_d.cds spdex_t.cds spdexpic.bmp DATA "$work/media/debianqt/")
layout_on_debian_qt "$build/bin/bare_window" "$work/media/bare"

# The image, its files written in the order they are to lie: on a fresh ext4, the files of
# one folder written one after another lie one after another.
kib=$(du -sk "$work/media" | cut -f1)
truncate -s $(( (kib * 12 / 10 + 16384) * 1024 )) "$work/image"
mkfs.ext4 -q -F -O ^has_journal -b 4096 "$work/image"
mount -o loop "$work/image" "$work/mnt"
place() { # folder name, then its files in order
  local name=$1 file
  shift
  for file in "$@"; do
    mkdir -p "$work/mnt/$name/$(dirname "$file")"
    cp -a "$work/media/$name/$file" "$work/mnt/$name/$file"
  done
}
in_path_order() { (cd "$work/media/$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
readarray -t start_files < <("$build/bin/spdexcheck" --startdateien "$work/media/cd")
readarray -t rest < <(in_path_order cd | grep -vxF -f <(printf '%s\n' "${start_files[@]}"))
place cd "${start_files[@]}" "${rest[@]}"
for name in debianqt bare; do
  readarray -t files < <(in_path_order "$name")
  place "$name" "${files[@]}"
done
umount "$work/mnt"
device=$(losetup --find --show --read-only "$work/image")
mount -o ro,noatime -t ext4 "$device" "$work/mnt"
blockdev --setra 256 "$device" # 256 sectors: 128 KiB
read -r major minor < <(stat -L -c '%t %T' "$device")
number=$((16#$major)):$((16#$minor))
mkdir -p "$cgroup"
if [ -f "$cgroup/blkio.throttle.read_bps_device" ]; then
  echo "$number $rate" > "$cgroup/blkio.throttle.read_bps_device"
else
  echo "+io" > /sys/fs/cgroup/cgroup.subtree_control 2>/dev/null || true
  echo "$number rbps=$rate" > "$cgroup/io.max"
fi
stat_file=/sys/block/$(basename "$device")/stat

# The desktops with buses: a session bus of the bench's own and the accessibility bus.
source "$project/tests/support/atspi_bus.sh"
names=(cd debianqt bare)
declare -A folder=([cd]=cd [debianqt]=debianqt [bare]=bare [cd_bus]=cd [cd_reader]=cd)
atspi_note=$(atspi_missing)
if [ -z "$atspi_note" ] && start_session_bus && start_accessibility_bus; then
  names+=(cd_bus cd_reader)
  trap 'stop_atspi_buses; cleanup' EXIT
else
  stop_atspi_buses
  echo "NOTE: the starts on a desktop with the accessibility bus are not measured: ${atspi_note:-it did not start}"
fi

# One start of the folder $1's program: caches dropped, the timer in the throttled group;
# "ms bytes requests kib". The rows with buses get the session bus, the others none.
cold_start() {
  local before after result bus=()
  case $1 in
    cd_bus) screen_reader false; bus=(env DBUS_SESSION_BUS_ADDRESS="$session_bus_address") ;;
    cd_reader) screen_reader true; bus=(env DBUS_SESSION_BUS_ADDRESS="$session_bus_address") ;;
  esac
  sync
  echo 3 > /proc/sys/vm/drop_caches
  read -r -a before < "$stat_file"
  result=$(bash -c 'echo $$ > "$1/cgroup.procs" && shift && exec "$@"' - "$cgroup" "${bus[@]}" \
    "$build/bin/startup_timer" "$work/mnt/${folder[$1]}/spieldex") || return 1
  read -r -a after < "$stat_file"
  read -r ms peak <<<"$result"
  echo "$ms $(( (after[2] - before[2]) * 512 )) $(( after[0] - before[0] )) $peak"
}
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -A ms bytes requests peaks
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    read -r m b r k < <(cold_start "$name") || { echo "SKIPPED: $name gave no first page"; exit 0; }
    ms[$name]+="$m " bytes[$name]+="$b " requests[$name]+="$r " peaks[$name]+="$k "
  done
done
for name in "${names[@]}"; do
  echo "$name $(tr ' ' '\n' <<<"${ms[$name]}" | grep . | median) $(tr ' ' '\n' <<<"${bytes[$name]}" | grep . | median)" \
    "$(tr ' ' '\n' <<<"${requests[$name]}" | grep . | median) $(tr ' ' '\n' <<<"${peaks[$name]}" | grep . | median)"
done
