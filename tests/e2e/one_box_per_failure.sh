#!/usr/bin/env bash
# A call that fails gives one message box, and closing it gives no further one: hold Up, switch
# the brick off in its window; the box says the brick does not answer. Return closes it, and its
# release, whose press the box took, is no key-up of Kiwa's, so no new failing MotorsOff opens
# the next box. The brick window is then free to be switched on, and driving works again.
# Usage: one_box_per_failure.sh <kiwa program> <screen_reader.py>
source "$(dirname "$0")/accessibility_session.sh"
start_kiwa "$1"
unlock
read -r switch_x switch_y <<<"$(reader where 'Virtueller Baustein' 'check box' eingeschaltet)"

# Message boxes carry the program's name as their title, which xdotool matches in any case.
boxes() {
    xdotool search --onlyvisible --name '^kiwa$' 2>/dev/null | grep -cvx "$kiwa_window" || true
}
wait_for_boxes() {
    for _ in $(seq 60); do
        [ "$(boxes)" -eq "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

xdotool keydown Up
sleep 0.3
xdotool mousemove "$switch_x" "$switch_y" click 1
sleep 0.3
xdotool keyup Up
wait_for_boxes 1 || fail "$(boxes) message boxes after switching the brick off, expected one"
for round in 1 2 3; do
    calls=$(journal_calls | wc -l)
    xdotool key Return
    wait_for_boxes 0 || fail "a message box is still open after Return, round $round"
    sleep 0.5
    [ "$(boxes)" -eq 0 ] || fail "closing the box opened another, round $round"
    [ "$(journal_calls | wc -l)" -eq "$calls" ] ||
        fail "Return's release made calls: $(journal_calls | tail -n +$((calls + 1)) | tr '\n' ' ')"
    # A further failure, by Up from Kiwa's window, opens the next box for the next round.
    [ "$round" -eq 3 ] && break
    xdotool windowactivate --sync "$kiwa_window"
    xdotool keydown Up
    wait_for_boxes 1 || fail "Up on the switched-off brick gave $(boxes) boxes, round $round"
    xdotool keyup Up
done

xdotool mousemove "$switch_x" "$switch_y" click 1
xdotool windowactivate --sync "$kiwa_window"
seen=$(hold_up 0.3)
grep -qx 'MotorsOn("02")' <<<"$seen" && [ "$(tail -n 1 <<<"$seen")" = 'MotorsOff("012")' ] ||
    fail "after switching the brick on, Up gave: $(tr '\n' ' ' <<<"$seen")"
[ "$(boxes)" -eq 0 ] || fail "driving the switched-on brick showed a box"
echo "PASS: one box for the failure, none for the key that closed it"
