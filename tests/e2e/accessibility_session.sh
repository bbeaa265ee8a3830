# Kiwa's desktop session (desktop_session.sh) with a private session bus and its own
# accessibility bus, as a desktop with a screen reader has, and Qt's accessibility switched on.
# Sourced by the tests after which the second argument is screen_reader.py:
#   reader                      runs screen_reader.py with its arguments
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
reader_script=$2

mapfile -t session_bus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${session_bus[0]}
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>/dev/null &
launcher_pid=$!
stop_buses() {
    kill "$launcher_pid" "${session_bus[1]}" 2>/dev/null || true
    cleanup
}
trap stop_buses EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

reader() {
    /usr/bin/python3 "$reader_script" "$@"
}
