# shellcheck shell=bash
# Kiwa as a user of a Wayland desktop runs it: the built program with the virtual brick beside it,
# on a private headless sway that floats every window, with or without XWayland, driven by a real
# Wayland keyboard. Sourced by the tests; no X display of the caller's is used.
#   start_session WxH xwayland|native   starts sway with one output of that size
#   start_kiwa <kiwa program> [argument...]
#                               starts Kiwa as a desktop starts it: WAYLAND_DISPLAY, DISPLAY only
#                               with XWayland, no QT_QPA_PLATFORM; entries of the array kiwa_env
#                               ("NAME=value") are added to its environment. Its brick journal is
#                               $work/journal, its standard error $work/stderr.
#   close_kiwa                  closes Kiwa's window as the desktop does, waits until Kiwa ends
#                               and sets kiwa_status to its exit status
#   window TITLE                "shell focused pid" and three rectangles, each "x y width height":
#                               sway's rect, its deco_rect (title bar) on the screen, and both
#                               together; nothing while no window has that title
#   focus_window TITLE          gives the window the keyboard focus
#   press KEY                   presses and releases a key
#   hold_key KEY SECONDS        holds a key and prints the calls it made once they end in
#                               MotorsOff("012") (or 2 s after the release), and 0.3 s more
#   unlock                      presses Space in Kiwa's window ("Verbindung?") and waits for the
#                               connection check's calls
#   journal_calls               the calls recorded so far, one "Name(args)" a line
#   platform_plugin PID         "xcb" or "wayland": the Qt platform plugin the process loaded
#   output_rect                 "x y width height" of the screen
#   settle_windows              waits until sway has placed both of Kiwa's windows for good
#   wait_until SECONDS COMMAND...   polls the command until it succeeds, or returns 1
# KIWA_WAYLAND_SHOTS=<folder> saves a screenshot of the screen there once Kiwa's windows are up
# (with grim, which the tests themselves do not need).
set -euo pipefail

work=$(mktemp -d)
sway_dir=
sway_pid=
keyboard_pid=
kiwa_pid=
session_mode=
x_display=
kiwa_env=()
kiwa_status=
cleanup() {
    [ -z "$kiwa_pid" ] || kill "$kiwa_pid" 2>/dev/null || true
    [ -z "$keyboard_pid" ] || kill "$keyboard_pid" 2>/dev/null || true
    if [ -n "$sway_pid" ]; then
        # sway ends XWayland with itself.
        swaymsg exit >/dev/null 2>&1 || kill "$sway_pid" 2>/dev/null || true
        for _ in $(seq 100); do
            kill -0 "$sway_pid" 2>/dev/null || break
            sleep 0.05
        done
        kill "$sway_pid" 2>/dev/null || true
        wait "$sway_pid" 2>/dev/null || true
    fi
    [ -z "$sway_dir" ] || rm -rf "$sway_dir"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a command until it succeeds; returns 1 if it has not after $1 seconds.
wait_until() {
    local seconds=$1
    shift
    local deadline=$(($(date +%s%N) + seconds * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# sway refuses to run as root: then it runs as nobody, in a runtime folder of nobody's.
as_sway_user=()
[ "$(id -u)" -ne 0 ] || as_sway_user=(runuser -u nobody --)

sway_ready() {
    local socket
    socket=$(compgen -G "$sway_dir/sway-ipc.*.sock" | head -n 1) || return 1
    SWAYSOCK=$socket swaymsg -t get_outputs >/dev/null 2>&1 || return 1
    export SWAYSOCK=$socket
}

x_access() {
    "${as_sway_user[@]}" env DISPLAY="$x_display" xhost "+si:localuser:$(id -un)" >/dev/null 2>&1
}

start_session() {
    local screen=$1 mode=$2
    case "$mode" in
        xwayland) xwayland=force ;;
        native) xwayland=disable ;;
        *) fail "unknown session mode $mode" ;;
    esac
    session_mode=$mode
    sway_dir=$(mktemp -d /tmp/kiwa-sway.XXXXXX)
    cat >"$sway_dir/config" <<EOF
output HEADLESS-1 mode $screen
xwayland $xwayland
# As many desktops do, every window floats where the compositor puts it.
for_window [title=".*"] floating enable
# The X display XWayland took, for the clients started beside sway.
exec echo "\$DISPLAY" >"$sway_dir/display"
EOF
    [ "$(id -u)" -ne 0 ] || chown -R nobody: "$sway_dir"
    chmod 700 "$sway_dir"
    "${as_sway_user[@]}" env -i PATH=/usr/bin:/bin HOME="$sway_dir" XDG_RUNTIME_DIR="$sway_dir" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$sway_dir/config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    wait_until 20 sway_ready || fail "sway did not start: $(tail -n 3 "$work/sway.log")"
    local socket
    socket=$(compgen -G "$sway_dir/wayland-[0-9]*" | grep -v '\.lock$' | head -n 1) ||
        fail "sway made no Wayland socket"
    export WAYLAND_DISPLAY=$socket
    [ -n "$(output_rect)" ] || fail "sway has no output HEADLESS-1"
    if [ "$mode" = xwayland ]; then
        wait_until 20 test -s "$sway_dir/display" || fail "sway told no X display"
        x_display=$(cat "$sway_dir/display")
        # XWayland's display is its user's: let this user in once it answers.
        wait_until 20 x_access || fail "XWayland did not answer on $x_display"
    fi
    # Every wtype process is a keyboard of its own. A seat without any keyboard offers none to
    # its clients, and a key typed by a keyboard that just came could reach Kiwa before Kiwa has
    # taken the seat's keyboard again: one keyboard stays for the whole test.
    wtype -s 600000 &
    keyboard_pid=$!
}

output_rect() {
    swaymsg -t get_outputs -r | /usr/bin/python3 -c '
import json, sys
for output in json.load(sys.stdin):
    if output["name"] == "HEADLESS-1":
        r = output["rect"]
        print(r["x"], r["y"], r["width"], r["height"])'
}

window() {
    swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
title = sys.argv[1]
def box(r):
    return "%d %d %d %d" % (r["x"], r["y"], r["width"], r["height"])
def walk(node, workspace):
    if node.get("type") == "workspace":
        workspace = node["rect"]
    floating = node.get("floating_nodes", [])
    for child in node.get("nodes", []) + floating:
        # A floating window tells its title bar from the corner of its workspace.
        found = walk(child, workspace if child in floating else None)
        if found:
            return found
    if node.get("pid") and node.get("name") == title:
        r, d = node["rect"], dict(node["deco_rect"])
        if workspace is not None:
            d["x"] += workspace["x"]
            d["y"] += workspace["y"]
        boxes = [r] + ([d] if d["width"] and d["height"] else [])
        x = min(b["x"] for b in boxes)
        y = min(b["y"] for b in boxes)
        outer = {"x": x, "y": y,
                 "width": max(b["x"] + b["width"] for b in boxes) - x,
                 "height": max(b["y"] + b["height"] for b in boxes) - y}
        return "%s %d %d %s %s %s" % (node.get("shell"), node["focused"], node["pid"],
                                      box(r), box(d), box(outer))
    return None
found = walk(json.load(sys.stdin), None)
if found:
    print(found)' "$1"
}

window_shown() { [ -n "$(window "$1")" ]; }

window_focused() {
    local focused
    read -r _ focused _ <<<"$(window "$1")"
    [ "${focused:-0}" = 1 ]
}

focus_window() {
    swaymsg "[title=\"^$1\$\"] focus" >/dev/null || fail "sway found no window $1"
    wait_until 5 window_focused "$1" || fail "the window $1 did not get the focus"
}

press() { wtype -k "$1"; }

platform_plugin() {
    grep -oE 'platforms/libq(xcb|wayland)' "/proc/$1/maps" | sed 's/.*libq//' | sort -u
}

both_windows() {
    kill -0 "$kiwa_pid" 2>/dev/null ||
        fail "Kiwa ended before its windows appeared: $(head -c 2000 "$work/stderr")"
    window_shown Kiwa && window_shown 'Virtueller Baustein'
}

start_kiwa() {
    local program=$1
    shift
    local environment=(-u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$WAYLAND_DISPLAY"
        XDG_RUNTIME_DIR="$work/xdg" KIWA_BRICK_JOURNAL="$work/journal")
    [ "$session_mode" != xwayland ] || environment+=(DISPLAY="$x_display")
    mkdir -p "$work/xdg"
    chmod 700 "$work/xdg"
    rm -f "$work/journal"
    env "${environment[@]}" ${kiwa_env[@]+"${kiwa_env[@]}"} "$program" "$@" 2>"$work/stderr" &
    kiwa_pid=$!
    wait_until 20 both_windows || fail "Kiwa's windows did not appear"
    if [ -n "${KIWA_WAYLAND_SHOTS:-}" ]; then
        local size
        size=$(output_rect | awk '{print $3 "x" $4}')
        mkdir -p "$KIWA_WAYLAND_SHOTS"
        settle_windows
        grim -o HEADLESS-1 "$KIWA_WAYLAND_SHOTS/$(basename "$0" .sh)-$session_mode-$size.png"
    fi
}

# Waits until neither window has moved or changed its size for 0.5 s: sway places a floating
# window anew when its client changes the window's size.
settle_windows() {
    local last='' now since deadline
    deadline=$(($(date +%s%N) + 10000000000))
    while [ "$(date +%s%N)" -lt "$deadline" ]; do
        now="$(window Kiwa)|$(window 'Virtueller Baustein')"
        if [ "$now" != "$last" ]; then
            last=$now
            since=$(date +%s%N)
        elif [ $(($(date +%s%N) - since)) -ge 500000000 ]; then
            return 0
        fi
        sleep 0.05
    done
    fail "the windows did not come to rest: $now"
}

kiwa_ended() { ! kill -0 "$kiwa_pid" 2>/dev/null; }

close_kiwa() {
    swaymsg '[title="^Kiwa$"] kill' >/dev/null || fail "sway found no Kiwa window to close"
    wait_until 5 kiwa_ended || fail "Kiwa still runs 5 s after its window was closed"
    kiwa_status=0
    # shellcheck disable=SC2034 # for the tests that source this
    wait "$kiwa_pid" || kiwa_status=$?
    kiwa_pid=
}

journal_calls() {
    [ -f "$work/journal" ] || return 0
    sed -n 's/^[0-9]* call [0-9]* \([^ ]*(.*)\) -> .*/\1/p' "$work/journal"
}

# Whether the calls made after the first $1 end in MotorsOff("012").
stopped_after() {
    [ "$(journal_calls | tail -n +$(($1 + 1)) | tail -n 1)" = 'MotorsOff("012")' ]
}

hold_key() {
    local key=$1 seconds=$2 before
    before=$(journal_calls | wc -l)
    wtype -P "$key" -s "$(awk -v s="$seconds" 'BEGIN {print int(s * 1000)}')" -p "$key"
    wait_until 2 stopped_after "$before" || true
    # A call that comes after the stop (a late repeat, a second stop) is a fault as well: it has
    # 0.3 s to show.
    sleep 0.3
    journal_calls | tail -n +$((before + 1))
}

connection_checked() {
    journal_calls | tr '\n' ' ' |
        grep -qF 'LinkOpen() ProbeA() ProbeB() ProbeC() LinkOpen() SoundPreset(5)'
}

unlock() {
    focus_window Kiwa
    # "Verbindung?" holds the keyboard focus when Kiwa starts; Space presses it.
    press space
    wait_until 10 connection_checked ||
        fail "the connection check did not run: $(journal_calls | tr '\n' ' ')"
}
