#!/usr/bin/env bash
# The brick window works with the desktop: a click into it makes it the active window; then the
# arrow keys still drive (the brick window hands them to Kiwa), its tool tips show on hover and
# Delete removes the obstacle selected in its scene; the brick's face in Kiwa's window brings the
# closed brick window back.
# Usage: brick_window_takes_the_focus.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
start_kiwa "$1"
unlock
brick_window=$(xdotool search --onlyvisible --name '^Virtueller Baustein$' | head -n 1)
sleep 0.5
read -r bx by bw bh <<<"$(outer_geometry "$brick_window")"

# Holds Up for half a second: the motors go on, and off once, at the release.
drive() {
    local seen
    seen=$(hold_up 0.5)
    grep -qx 'MotorsOn("02")' <<<"$seen" || fail "after $1 Up gave: $(tr '\n' ' ' <<<"$seen")"
    [ "$(tail -n 1 <<<"$seen")" = 'MotorsOff("012")' ] &&
        [ "$(grep -cx 'MotorsOff("012")' <<<"$seen")" -eq 1 ] ||
        fail "after $1 releasing Up gave: $(tr '\n' ' ' <<<"$seen")"
}
wait_for_active() {
    for _ in $(seq 40); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

xdotool mousemove $((bx + bw / 2)) $((by + 8)) click 1
wait_for_active "$brick_window" || fail "a click on its title bar did not make the brick window active"
drive "a click on the brick window's title bar"

# Qt's tool tips are windows of their own, of the tool tip type.
tool_tip_shown() {
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' &&
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP && return 0
    done
    return 1
}
# The second row of the window's buttons lies 75 px below its top: "Szene speichern…" or, in a
# narrow window, "Als Start übernehmen".
for x in 140 145 150; do
    xdotool mousemove --window "$brick_window" "$x" 75
    sleep 0.1
done
for _ in $(seq 30); do
    tool_tip_shown && break
    sleep 0.1
done
tool_tip_shown || fail "no tool tip over the brick window's button"

# How many pixels of the brick window show an obstacle, which the scene paints in one brown, and
# the middle one of them.
obstacle_pixels() {
    import -window "$brick_window" -depth 8 ppm:- | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
# A binary PPM: "P6", width, height and the largest value, one blank, then the pixels.
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
width, height, pixels = int(header[1]), int(header[2]), data[header.end():]
brown = [(i % width, i // width) for i in range(width * height)
         if abs(pixels[3 * i] - 166) < 12 and abs(pixels[3 * i + 1] - 96) < 12
         and abs(pixels[3 * i + 2] - 62) < 12]
print(len(brown), *(brown[len(brown) // 2] if brown else (0, 0)))'
}
read -r before ox oy <<<"$(obstacle_pixels)"
[ "$before" -gt 100 ] || fail "no obstacle in the brick window's scene ($before pixels)"
xdotool mousemove --window "$brick_window" "$ox" "$oy" click 1
wait_for_active "$brick_window" || fail "a click into the scene did not keep the brick window active"
calls=$(journal_calls | wc -l)
xdotool key Delete
sleep 0.5
read -r after _ <<<"$(obstacle_pixels)"
[ "$after" -lt $((before - 100)) ] ||
    fail "Delete left the selected obstacle: $before obstacle pixels before, $after after"
# Delete stays in the brick window. Its release reaches Kiwa too, but a release whose press Kiwa
# never saw is no key-up of Kiwa's: no call.
[ -z "$(journal_calls | tail -n +$((calls + 1)))" ] ||
    fail "Delete made the calls: $(journal_calls | tail -n +$((calls + 1)) | tr '\n' ' ')"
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
echo "PASS: tool tips, the focus, Delete and the arrow keys in the brick window"
