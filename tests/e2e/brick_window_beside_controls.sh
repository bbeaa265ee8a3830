#!/usr/bin/env bash
# Right after start the brick window lies wholly on the screen, frame included, and covers none
# of Kiwa's controls and not its title bar; a click into Kiwa's window leaves it above Kiwa's. Kiwa tells where its
# controls are (KIWA_PRINT_CONTROLS), from its client area's corner, which the X server tells.
# Usage: brick_window_beside_controls.sh <kiwa program> [Qt scale factor]
source "$(dirname "$0")/desktop_session.sh"
[ -z "${2:-}" ] || export QT_SCALE_FACTOR=$2
KIWA_PRINT_CONTROLS=1 start_kiwa "$1"
brick_window=$(xdotool search --onlyvisible --name '^Virtueller Baustein$' | head -n 1)
# The window manager frames and places the window once it is mapped.
sleep 0.5

read -r screen_w screen_h <<<"$(xwininfo -root | awk -F: '/Width/ {w=$2} /Height/ {h=$2}
    END {print w, h}')"
read -r bx by bw bh <<<"$(outer_geometry "$brick_window")"
[ -n "$(frame_extents "$brick_window")" ] || fail "the brick window has no frame"
[ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le "$screen_w" ] &&
    [ $((by + bh)) -le "$screen_h" ] ||
    fail "brick window $bx,$by ${bw}x$bh leaves the screen ${screen_w}x$screen_h"

read -r kx ky <<<"$(xwininfo -id "$kiwa_window" | awk -F: '
    /Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} END {print x, y}')"
controls=0
while read -r _ name cx cy cw ch; do
    controls=$((controls + 1))
    cx=$((kx + cx)) cy=$((ky + cy))
    if [ "$cx" -lt $((bx + bw)) ] && [ "$bx" -lt $((cx + cw)) ] &&
        [ "$cy" -lt $((by + bh)) ] && [ "$by" -lt $((cy + ch)) ]; then
        fail "brick window $bx,$by ${bw}x$bh covers $name at $cx,$cy ${cw}x$ch"
    fi
done < <(grep '^control ' "$work/stderr")
[ "$controls" -ge 5 ] || fail "Kiwa told only $controls controls"

# Kiwa's title bar, with the buttons that close it, stays in sight.
read -r ox oy ow oh <<<"$(outer_geometry "$kiwa_window")"
if [ "$ox" -lt $((bx + bw)) ] && [ "$bx" -lt $((ox + ow)) ] && [ "$oy" -lt $((by + bh)) ] &&
    [ "$by" -lt "$ky" ]; then
    fail "brick window $bx,$by ${bw}x$bh covers Kiwa's title bar $ox,$oy ${ow}x$((ky - oy))"
fi

above_kiwa() {
    local stacking
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g')
    local kiwa_at brick_at
    kiwa_at=$(grep -nx "$(printf '0x%x' "$kiwa_window")" <<<"$stacking" | cut -d: -f1)
    brick_at=$(grep -nx "$(printf '0x%x' "$brick_window")" <<<"$stacking" | cut -d: -f1)
    [ -n "$kiwa_at" ] && [ -n "$brick_at" ] && [ "$brick_at" -gt "$kiwa_at" ]
}
above_kiwa || fail "the brick window opened below Kiwa's window"
# A click into Kiwa's window where it has no control.
click_at 10 10
sleep 0.3
above_kiwa || fail "a click into Kiwa's window buried the brick window"
[ "$(xdotool getactivewindow)" = "$kiwa_window" ] || fail "Kiwa's window lost the focus"
echo "PASS: on ${screen_w}x$screen_h the brick window $bx,$by ${bw}x$bh covers none of" \
    "$controls controls of Kiwa's window $ox,$oy ${ow}x$oh nor its title bar and stays above it"
