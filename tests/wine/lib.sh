# Shared start of the Windows program's real-window tests: source it under Xvfb with the CD
# folder, xshot and wine-run.sh as $1 $2 $3. Skips without the Windows program or Wine,
# copies the CD ($work/cd, with the build's own Linux program where make cd has not built
# the CD's), empties the prefix (programs of an earlier run would keep its
# desktop, drawn on another display or on none) and starts the window manager; at the end
# Wine ends what still runs (a hung Windows program is Wine's, not the started script's).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
XSHOT=$2
wine_run=$3
[ -f "$1/spieldex.exe" ] || { echo "SKIPPED: no spieldex.exe in $1: build it with make windows"; exit 77; }
[ -x /usr/lib/wine/wine64 ] || { echo "SKIPPED: Wine (wine64) is not installed"; exit 77; }
copy_cd "$1"
"$wine_run" --kill
start_window_manager || exit 1
trap '"$wine_run" --kill; kill "${wm_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
