#!/usr/bin/env bash
# Clicks into the brick window (its title bar and its scene) and on the brick's face in Kiwa's
# window, which brings the closed brick window back, leave the keys with Kiwa: a held arrow
# key still switches the motors on and, when released, off.
# Usage: brick_window_leaves_the_keys.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
start_kiwa "$1"
unlock
brick_window=$(xdotool search --onlyvisible --name '^Virtueller Baustein$' | head -n 1)
sleep 0.5
read -r bx by bw bh <<<"$(outer_geometry "$brick_window")"

# Holds Up for half a second: the motors go on, and off at the release.
drive() {
    local seen
    seen=$(hold_up 0.5)
    grep -qx 'MotorsOn("02")' <<<"$seen" || fail "after $1 Up gave: $(tr '\n' ' ' <<<"$seen")"
    [ "$(tail -n 1 <<<"$seen")" = 'MotorsOff("012")' ] ||
        fail "after $1 releasing Up gave: $(tr '\n' ' ' <<<"$seen")"
}

xdotool mousemove $((bx + bw / 2)) $((by + 8)) click 1
drive "a click on the brick window's title bar"
# The scene lies below the rows of controls, in the window's upper half.
xdotool mousemove --window "$brick_window" $((bw / 2)) $((bh * 2 / 5)) click 1
drive "a click into the scene"
# The brick's face at the top right of Kiwa's window brings the closed brick window back.
brick_shown() {
    [ -n "$(xdotool search --onlyvisible --name '^Virtueller Baustein$')" ]
}
# Waits up to 2 s until the brick window is shown (yes) or not (no).
wait_for_brick_shown() {
    for _ in $(seq 40); do
        if brick_shown; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
        sleep 0.05
    done
    return 1
}
wmctrl -i -c "$brick_window"
wait_for_brick_shown no || fail "the brick window did not close"
click_at 756 36
wait_for_brick_shown yes || fail "the brick's face did not bring it back"
drive "a click on the brick's face"
echo "PASS: the held key drives after clicks on the brick window and on the brick's face"
