# A screen reader's desktop for the program to start on, in a shell of a test or benchmark:
# a session bus of its own and the accessibility bus (at-spi2-core's at-spi-bus-launcher),
# with the screen reader switched on or off. Source it; needs DISPLAY (the launcher names
# the accessibility bus on the X screen, as on a desktop).
#
#   atspi_missing              prints why no such desktop can be made here, nothing if it can
#   start_session_bus          a session bus of its own; sets session_bus_address (the
#                              environment is left as it is: the caller gives it to whom it will)
#   start_accessibility_bus    the accessibility bus on it; sets a11y_address
#   screen_reader true|false   the screen reader on or off (org.a11y.Status)
#   stop_atspi_buses           ends what the two started (also fine when nothing was)

bus_launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && { bus_launcher=$candidate; break; }
done

atspi_missing() {
  [ -n "$bus_launcher" ] || { echo "at-spi2-core is missing (no at-spi-bus-launcher)"; return; }
  command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing"; return; }
  command -v dbus-send >/dev/null || echo "dbus-send is missing"
}

start_session_bus() {
  local started
  # The accessibility bus is started by this bus on the first call for it, with this
  # environment: its settings in memory, so nothing of the test's reaches the user's own.
  started=$(GSETTINGS_BACKEND=memory dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  session_bus_address=$(sed -n 1p <<<"$started")
  session_bus_pid=$(sed -n 2p <<<"$started")
}

atspi_session_call() { dbus-send --bus="$session_bus_address" --print-reply "$@" 2>/dev/null; }

start_accessibility_bus() {
  # The session bus starts the launcher for the call and answers once the launcher has the
  # bus going: nothing to poll for.
  local reply
  reply=$(dbus-send --bus="$session_bus_address" --print-reply --reply-timeout=$((${SPIELDEX_WAIT_LIMIT:-120} * 1000)) \
            --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>&1) \
    || { echo "the accessibility bus did not start: $reply" >&2; return 1; }
  a11y_address=$(sed -n 's/^ *string "\(unix:.*\)"$/\1/p' <<<"$reply")
  bus_launcher_pid=$(atspi_session_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | sed -n 's/^ *uint32 //p')
  [ -n "$a11y_address" ]
}

screen_reader() {
  local property
  for property in IsEnabled ScreenReaderEnabled; do
    atspi_session_call --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status "string:$property" "variant:boolean:$1" >/dev/null || return 1
  done
}

stop_atspi_buses() {
  # The launcher ends the accessibility bus and the registry it started when it ends.
  [ -n "${bus_launcher_pid:-}" ] && kill "$bus_launcher_pid" 2>/dev/null
  [ -n "${session_bus_pid:-}" ] && kill "$session_bus_pid" 2>/dev/null
  bus_launcher_pid= session_bus_pid=
}
