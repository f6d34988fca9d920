#!/usr/bin/env bash
# Runs the Windows build's unit tests under Wine. A Windows program mounts nothing itself,
# so this script mounts for it: the tests of a read-only medium ask, through files in a
# control folder (SPIELDEX_MOUNT_CONTROL), for a tmpfs of their own and for its remount
# read-only, and the program then works on a medium that really is read-only. That needs
# root; elsewhere those tests are skipped and say why.
# Usage: unit.sh <wine-run.sh> <spieldex_tests.exe> [ARGUMENT...]
set -uo pipefail
wine_run=$1
shift
service=
if [ "$(id -u)" = 0 ] && control=$(mktemp -d) && mount -t tmpfs -o size=1m tmpfs "$control" 2>/dev/null \
  && umount "$control"; then
  export SPIELDEX_MOUNT_CONTROL="Z:$control"
  # Requests: NAME.new (mount a tmpfs at NAME.dir), NAME.ro (remount it read-only),
  # NAME.end (unmount it); each answered by the same name with .done appended.
  serve() {
    while :; do
      for request in "$control"/*.new "$control"/*.ro "$control"/*.end; do
        [ -e "$request" ] || continue
        name=${request%.*}
        case $request in
          *.new) mkdir -p "$name.dir" && mount -t tmpfs -o size=16m tmpfs "$name.dir" ;;
          *.ro) mount -o remount,ro "$name.dir" ;;
          *.end) umount -l "$name.dir"; rmdir "$name.dir" ;;
        esac
        echo $? >"$request.part" && mv "$request.part" "$request.done"
        rm -f "$request"
      done
      sleep 0.05
    done
  }
  serve &
  service=$!
  trap 'kill $service 2>/dev/null; for d in "$control"/*.dir; do umount -l "$d" 2>/dev/null; done; rm -rf "$control"' EXIT
fi
status=0
"$wine_run" "$@" || status=$?
# What the tests started in the prefix ends with them: its desktop has no display.
"$wine_run" --kill
exit "$status"
