#!/usr/bin/env bash
# Under a window manager that frames it, Kiwa's window is 870 x 640 with frame and title bar,
# and its frame's top-left corner lies at 192, 114.
# Usage: outer_size_counts_the_frame.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
start_kiwa "$1"
eval "$(xwininfo -id "$kiwa_window" | awk -F: '
    /Absolute upper-left X/ {print "x=" $2} /Absolute upper-left Y/ {print "y=" $2}
    /Width/ {print "w=" $2} /Height/ {print "h=" $2}' | tr -d ' ')"
extents=$(xprop -id "$kiwa_window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
[ -n "$extents" ] || fail "the window manager told no frame"
IFS=, read -r left right top bottom <<<"$extents"
outer="$((x - left)),$((y - top)) $((w + left + right)) x $((h + top + bottom))"
[ "$outer" = "192,114 870 x 640" ] || fail "outer geometry $outer (frame $extents)"
echo "PASS: outer geometry $outer with frame $extents"
