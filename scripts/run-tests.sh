#!/usr/bin/env bash
# make test's run: the Linux build's suite and, under Wine, the Windows build's, side by side
# (most of the Windows suite waits for Wine and its windows while the Linux suite links and
# computes). Each suite's output is printed whole when it ends; the run fails if either fails.
# Every X server is a test's own (tests/support/xvfb.sh), so the two never meet on a display.
# Usage: run-tests.sh <build folder> <jobs>
set -uo pipefail
build=$1
jobs=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

(cd "$build" && ctest --output-on-failure -j"$jobs") >"$logs/linux" 2>&1 &
linux=$!
(cd "$build/windows" && ctest --output-on-failure) >"$logs/windows" 2>&1 &
windows=$!

declare -A names=([$linux]="Linux build's" [$windows]="Windows build's (under Wine)")
declare -A logfiles=([$linux]=linux [$windows]=windows)
status=0
running=("$linux" "$windows")
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p ended "${running[@]}"
  result=$?
  echo "=== The ${names[$ended]} tests ==="
  cat "$logs/${logfiles[$ended]}"
  [ "$result" -eq 0 ] || status=1
  running=("${running[@]/$ended}")
  read -ra running <<<"${running[*]}"
done
exit "$status"
