# Kiwa as a user runs it: the built program with the virtual brick beside it, on the X display the
# test runs on, under a reparenting window manager, driven by real X input. Sourced by the tests.
#   start_kiwa <kiwa program>   starts Kiwa with its brick journal in $work/journal, or where
#                               KIWA_BRICK_JOURNAL already points, and its settings in
#                               $work/config
#   unlock                      clicks "Verbindung?" and waits for the check's calls
#   click_at X Y                clicks at a point of Kiwa's client area
#   journal_calls               the calls recorded so far, one "Name(args)" a line
#   outer_geometry WINDOW       "x y width height" of a window with its frame, in screen pixels
#   frame_extents WINDOW        "left,right,top,bottom" of the frame the window manager told
set -euo pipefail

work=$(mktemp -d)
kiwa_pid=
wm_pid=
cleanup() {
    [ -z "$kiwa_pid" ] || kill "$kiwa_pid" 2>/dev/null || true
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

openbox >/dev/null 2>&1 &
wm_pid=$!
# On a busy machine the window manager can take some seconds to take over the display.
for _ in $(seq 200); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"

# The first visible window of that name, waited for up to 20 s. xdotool walks the window tree and
# ends with an X error when a window vanishes under it, as the brick window's first, never mapped
# system window does when its kind is chosen: the walk is tried again.
wait_for_window() {
    local found
    for _ in $(seq 200); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.1
    done
    fail "no window $1"
}

start_kiwa() {
    # Kiwa's settings (the brick window's remembered scenes) start empty in every session.
    XDG_CONFIG_HOME="$work/config" KIWA_BRICK_JOURNAL="${KIWA_BRICK_JOURNAL:-$work/journal}" \
        "$1" 2>"$work/stderr" &
    kiwa_pid=$!
    kiwa_window=$(wait_for_window '^Kiwa$')
    wait_for_window '^Virtueller Baustein$' >/dev/null
    xdotool windowactivate --sync "$kiwa_window"
}

frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' '
}

outer_geometry() {
    local x y w h left right top bottom
    eval "$(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {print "x=" $2} /Absolute upper-left Y/ {print "y=" $2}
        /Width/ {print "w=" $2} /Height/ {print "h=" $2}' | tr -d ' ')"
    IFS=, read -r left right top bottom <<<"$(frame_extents "$1")"
    echo "$((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0}))" \
        "$((h + ${top:-0} + ${bottom:-0}))"
}

click_at() {
    xdotool mousemove --window "$kiwa_window" "$1" "$2" click 1
}

journal_calls() {
    [ -f "$work/journal" ] || return 0
    sed -n 's/^[0-9]* call [0-9]* \([^ ]*(.*)\) -> .*/\1/p' "$work/journal"
}

# Waits until the journal holds at least N calls.
wait_for_calls() {
    for _ in $(seq 100); do
        [ "$(journal_calls | wc -l)" -ge "$1" ] && return 0
        sleep 0.05
    done
    fail "expected $1 calls, saw: $(journal_calls | tr '\n' ' ')"
}

# Waits up to $2 seconds (default 5) until a line of the journal meets the awk condition $1, as
# '$2 == "pose" && $1 >= 6200' for a pose at 6.2 s of brick time or later.
wait_for_journal() {
    for _ in $(seq $((${2:-5} * 10))); do
        [ -f "$work/journal" ] &&
            awk "$1 { found = 1; exit } END { exit !found }" "$work/journal" && return 0
        sleep 0.1
    done
    fail "no journal line where $1"
}

# Holds Up for $1 seconds and prints the calls it made, once the release's MotorsOff("012") is
# in the journal (or 2 s have passed).
hold_up() {
    local before
    before=$(journal_calls | wc -l)
    xdotool keydown Up
    sleep "$1"
    xdotool keyup Up
    for _ in $(seq 40); do
        [ "$(journal_calls | tail -n 1)" = 'MotorsOff("012")' ] && break
        sleep 0.05
    done
    journal_calls | tail -n +$((before + 1))
}

unlock() {
    click_at 232 132
    wait_for_calls 6
    [ "$(journal_calls | tail -n 1)" = 'SoundPreset(5)' ] || fail "the connection check failed"
}
