#!/usr/bin/env bash
# Under a window manager that frames it, Kiwa's window is 870 x 640 with frame and title bar,
# and its frame's top-left corner lies at 192, 114.
# Usage: outer_size_counts_the_frame.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
start_kiwa "$1"
extents=$(frame_extents "$kiwa_window")
[ -n "$extents" ] || fail "the window manager told no frame"
read -r x y w h <<<"$(outer_geometry "$kiwa_window")"
outer="$x,$y $w x $h"
[ "$outer" = "192,114 870 x 640" ] || fail "outer geometry $outer (frame $extents)"
echo "PASS: outer geometry $outer with frame $extents"
