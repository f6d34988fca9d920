#!/usr/bin/env bash
# The CD's Linux program where the system lets it not run from memory: it runs from a
# private file in the first folder that may hold programs, shows its first page and leaves
# no file behind; where no folder may hold it, it says so in one German line with exit
# status 127. Three starts:
#   exec refused   memory files are made but not run (as a security module may refuse them;
#                  the preloaded RefuseMemoryExec): the program is copied to XDG_RUNTIME_DIR;
#   memory refused vm.memfd_noexec=2 in a PID namespace of its own (root): XDG_RUNTIME_DIR is
#                  mounted noexec and TMPDIR is a file, so the place used is /tmp;
#   nowhere        as before, with /tmp and /var/tmp noexec too (root).
# Run under an X server (tests/support/xvfb.sh); what needs root is skipped elsewhere (77).
# Usage: launcher_places.sh <CD folder> <RefuseMemoryExec library>
set -uo pipefail
cd_folder=$1
program=$(cd "$cd_folder" && pwd)/spieldex
refuse_exec=$2

# Starts the program with the environment $@, waits for its first page and says where it
# runs from and what is left in the folders $places, while it runs and at its end.
watch_start() {
  rm -f "$work/painted"
  mkfifo "$work/painted"
  env "$@" SPIELDEX_FIRST_PAINT_FD=3 "$program" 3>"$work/painted" 2>"$work/program.log" &
  local pid=$!
  if [ "$(timeout 120 head -c 1 "$work/painted" | wc -c)" = 1 ]; then
    echo "painted"
    echo "runs from: $(readlink "/proc/$pid/exe")"
  fi
  echo "left while it runs: $(ls -A $places | grep -v -e ':$' -e '^$' | paste -sd' ')"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "left at its end: $(ls -A $places | grep -v -e ':$' -e '^$' | paste -sd' ')"
  head -n 3 "$work/program.log" | sed 's/^/program said: /'
}

# Inside a namespace of its own: memory files may not run, and the places are set up.
if [ "${SPIELDEX_IN_NAMESPACE:-}" = 1 ]; then
  work=$3 case=$4
  echo 2 >/proc/sys/vm/memfd_noexec || { echo "no vm.memfd_noexec here"; exit 3; }
  # The test's folder and the CD folder may lie under /tmp, which is covered below: both
  # are seen through /mnt, on a tmpfs of this namespace alone.
  mount -t tmpfs -o size=1m spieldex /mnt && mkdir /mnt/work /mnt/cd \
    && mount --bind "$work" /mnt/work && mount --bind "$(dirname "$program")" /mnt/cd || exit 3
  work=/mnt/work program=/mnt/cd/spieldex
  for folder in noexec noexec-tmp noexec-vartmp; do
    mkdir -p "$work/$folder" && mount -t tmpfs -o noexec,size=64m spieldex "$work/$folder" || exit 3
  done
  touch "$work/a-file"
  if [ "$case" = nowhere ]; then
    mount --bind "$work/noexec-tmp" /tmp && mount --bind "$work/noexec-vartmp" /var/tmp || exit 3
    XDG_RUNTIME_DIR=$work/noexec TMPDIR=$work/noexec exec "$program"
  fi
  # /tmp made fresh, so that what is left in it is the program's alone.
  mount -t tmpfs -o size=512m spieldex /tmp || exit 3
  places="/tmp $work/noexec"
  watch_start XDG_RUNTIME_DIR="$work/noexec" TMPDIR="$work/a-file"
  exit 0
fi

[ -f "$program" ] || { echo "SKIPPED: no CD program $program: make cd lays it out"; exit 77; }
# Beside the test, not in /tmp, which the namespaces cover with folders of their own.
work=$(mktemp -d -p "$PWD" launcher-places.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Checks what watch_start said ($2) of a start named $1 that should run from a removed file
# in the folder $3.
check_run() {
  local name=$1 output=$2 folder=$3
  grep -qx painted <<<"$output" && echo "ok: $name: the first page is drawn" \
    || fail "$name: no first page drawn: $(grep '^program said' <<<"$output")"
  grep -qE "^runs from: $folder/spieldex-[A-Za-z0-9]{6} \(deleted\)\$" <<<"$output" \
    && echo "ok: $name: it runs from a removed file in $folder" \
    || fail "$name: not run from a removed file in $folder: $(grep '^runs from' <<<"$output")"
  for moment in "while it runs" "at its end"; do
    grep -qx "left $moment: " <<<"$output" && echo "ok: $name: no file left $moment" \
      || fail "$name: $(grep "^left $moment" <<<"$output")"
  done
}

mkdir -m 700 "$work/runtime"
places=$work/runtime
check_run "exec refused" "$(watch_start XDG_RUNTIME_DIR="$work/runtime" LD_PRELOAD="$refuse_exec")" "$work/runtime"

skip_rest() { echo "SKIPPED: $*"; [ "$failures" -eq 0 ] && exit 77; exit 1; }
[ "$(id -u)" = 0 ] || skip_rest "the starts without memory files need root for a PID and mount namespace"
[ -e /proc/sys/vm/memfd_noexec ] || skip_rest "this kernel has no vm.memfd_noexec (Linux 6.3 on)"
unshare --pid --fork --mount-proc true 2>/dev/null || skip_rest "no PID and mount namespace can be made here"
in_namespace() {
  mkdir "$work/$1"
  SPIELDEX_IN_NAMESPACE=1 unshare --pid --fork --mount-proc --propagation private "$0" "$cd_folder" "" "$work/$1" "$1"
}

output=$(in_namespace runs 2>&1)
[ $? -ne 3 ] || skip_rest "the namespace could not be set up: $(tail -n 2 <<<"$output")"
check_run "memory refused" "$output" /tmp

said=$(in_namespace nowhere 2>&1 >/dev/null)
code=$?
if [ "$code" -eq 127 ] && [ "$(grep -c . <<<"$said")" -eq 1 ] \
  && grep -q '^Spieldex kann nicht starten: kein Ort, an dem das Programm laufen darf: .*TMPDIR' <<<"$said"; then
  echo "ok: nowhere to run: $said"
else
  fail "nowhere to run: exit status $code, said: $said"
fi
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
