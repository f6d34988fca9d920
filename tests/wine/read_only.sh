#!/usr/bin/env bash
# The Windows program started in edit mode from a read-only medium (the CD folder on a
# tmpfs remounted read-only, as Wine sees a CD): it says so in its box and ends, and the
# medium is as it was. Needs root for the mount; elsewhere it says why and is skipped.
# Usage (under Xvfb): read_only.sh <CD folder with both programs> <wine-run.sh>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
wine_run=$2
[ -f "$1/spieldex.exe" ] || { echo "SKIPPED: no spieldex.exe in $1: build it with make windows"; exit 77; }
[ -x /usr/lib/wine/wine64 ] || { echo "SKIPPED: Wine (wine64) is not installed"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIPPED: needs root to mount a read-only medium"; exit 77; }
medium=$(mktemp -d)
mount -t tmpfs -o size=256m tmpfs "$medium" || { echo "SKIPPED: no tmpfs can be mounted here"; rmdir "$medium"; exit 77; }
trap '"$wine_run" --kill; kill "${wm_pid:-}" 2>/dev/null; umount -l "$medium"; rmdir "$medium"; rm -rf "${work:-}"' EXIT
cp -r "$1"/. "$medium/"
mount -o remount,ro "$medium" || { echo "FAIL: the medium cannot be made read-only"; exit 1; }
before=$(cd "$medium" && find . -type f -exec md5sum {} + | sort)
"$wine_run" --kill
start_window_manager || exit 1

box="Spieldex: Edit-Modus nicht ausführbar"
work=$(mktemp -d)
new_event_log
SPIELDEX_EVENT_LOG=Z:$events "$wine_run" "$medium/spieldex.exe" /e &
program_pid=$!
if [ -n "$(wait_for_window "$box")" ]; then
  pass "edit mode on a read-only medium is refused with its box"
  confirm_box "$box" || fail "the box did not go"
  wait_for_exit
  [ "$rc" = 0 ] && pass "the program ends after the box" || fail "the program did not end: $rc"
else
  fail "no \"$box\" box"
fi
grep -qx "shown|$SPIELDEX_TITLE" "$events" && fail "a main window showed after the refusal"
[ "$(cd "$medium" && find . -type f -exec md5sum {} + | sort)" = "$before" ] && pass "the medium is as it was" \
  || fail "the medium changed"
finish
