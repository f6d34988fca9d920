#!/usr/bin/env bash
# Runs the Windows build's unit tests under Wine, all in one run of the test program, which
# writes every test's result into the report (GoogleTest's XML) that each test's own CTest
# test reads (unit_result.sh): this run passes once the report is whole, and a test that
# failed fails there, under its own name. A Windows program mounts nothing itself,
# so this script mounts for it: the tests of a read-only medium ask, through files in a
# control folder (SPIELDEX_MOUNT_CONTROL), for a tmpfs of their own and for its remount
# read-only, and the program then works on a medium that really is read-only. That needs
# root; elsewhere those tests are skipped and say why.
# Usage: unit.sh <report.xml> <wine-run.sh> <spieldex_tests.exe> [ARGUMENT...]
set -uo pipefail
report=$1 wine_run=$2
shift 2
rm -f "$report"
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
"$wine_run" "$@" "--gtest_output=xml:Z:$report" || status=$?
# What the tests started in the prefix ends with them: its desktop has no display.
"$wine_run" --kill
if ! grep -q '</testsuites>' "$report" 2>/dev/null; then
  echo "FAIL: the test program ended (status $status) before its report was whole"
  exit 1
fi
echo "the report is whole (the program's status $status): each test's result is its own CTest test's"
