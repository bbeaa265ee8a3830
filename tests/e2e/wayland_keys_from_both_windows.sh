#!/usr/bin/env bash
# On a Wayland desktop the arrow keys drive from the brick window as from Kiwa's window: the
# brick window takes the keyboard focus, and a held Up gives MotorsForward("02") and
# MotorsOn("02") at its press and at each repeat, and one MotorsOff("012") at its release, in
# whichever of the two windows has the focus.
# Usage: wayland_keys_from_both_windows.sh <kiwa program> WxH xwayland|native
source "$(dirname "$0")/wayland_session.sh"
start_session "$2" "$3"
start_kiwa "$1"
unlock

off='MotorsOff("012")'
check_hold() {
    local title=$1 seen
    focus_window "$title"
    seen=$(hold_key Up 1)
    local calls pairs stops
    calls=$(tr '\n' ' ' <<<"$seen")
    [ -n "$seen" ] || fail "Up held in $title made no call"
    [ "$(tail -n 1 <<<"$seen")" = "$off" ] || fail "Up held in $title did not end in $off: $calls"
    stops=$(grep -c "^$off\$" <<<"$seen" || true)
    [ "$stops" -eq 1 ] || fail "Up held in $title stopped the motors $stops times: $calls"
    # Each press and repeat gives the pair in this order, and nothing else comes between.
    local expected
    pairs=$(grep -c '^MotorsForward("02")$' <<<"$seen" || true)
    expected=$(
        for _ in $(seq "$pairs"); do printf '%s\n' 'MotorsForward("02")' 'MotorsOn("02")'; done
        echo "$off"
    )
    [ "$seen" = "$expected" ] || fail "Up held in $title made other calls: $calls"
    # Held 1 s, the key repeats: the first pair alone would mean the repeats are lost.
    [ "$pairs" -ge 3 ] || fail "Up held 1 s in $title gave only $pairs forward pairs"
    window_focused "$title" || fail "$title lost the focus while Up was held"
    echo "$title: $pairs forward pairs, one stop"
}
for title in 'Virtueller Baustein' Kiwa 'Virtueller Baustein' Kiwa; do
    check_hold "$title"
done
echo "PASS ($3, $2): Up held in the brick window and in Kiwa's window drives and stops once"
