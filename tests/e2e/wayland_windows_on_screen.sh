#!/usr/bin/env bash
# On a Wayland desktop both of Kiwa's windows lie wholly on the screen once placed, the title bar
# the compositor draws above each included; closing Kiwa's window ends the program with status 0
# after one LinkClose().
# Usage: wayland_windows_on_screen.sh <kiwa program> WxH [xwayland|native]
source "$(dirname "$0")/wayland_session.sh"
mode=${3:-native}
start_session "$2" "$mode"
start_kiwa "$1"
settle_windows

read -r sx sy sw sh <<<"$(output_rect)"
for title in Kiwa 'Virtueller Baustein'; do
    read -r shell _ _ rx ry rw rh dx dy dw dh ox oy ow oh <<<"$(window "$title")"
    echo "$title ($shell): rect $rx,$ry ${rw}x$rh, title bar $dx,$dy ${dw}x$dh"
    [ "$dh" -gt 0 ] || fail "sway drew no title bar above $title"
    if [ "$ox" -lt "$sx" ] || [ "$oy" -lt "$sy" ] || [ $((ox + ow)) -gt $((sx + sw)) ] ||
        [ $((oy + oh)) -gt $((sy + sh)) ]; then
        fail "$title at $ox,$oy ${ow}x$oh with its title bar leaves the screen $sx,$sy ${sw}x$sh"
    fi
done

close_kiwa
[ "$kiwa_status" -eq 0 ] || fail "exit status $kiwa_status after the close, expected 0"
closes=$(journal_calls | grep -c '^LinkClose()$' || true)
[ "$closes" -eq 1 ] || fail "$closes LinkClose calls, expected 1"
echo "PASS ($mode, ${sw}x$sh): both windows with their title bars on the screen;" \
    "the close ends Kiwa with status 0 and one LinkClose"
