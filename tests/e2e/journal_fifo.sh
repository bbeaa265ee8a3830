#!/usr/bin/env bash
# A FIFO as the brick's journal is refused at once, as a journal that cannot be opened is: one
# error box within seconds instead of a wait for a reader, no main window, status 1 once the box
# is confirmed. With a reader waiting on the FIFO as well.
# Usage: journal_fifo.sh <kiwa program> reader|no-reader
source "$(dirname "$0")/desktop_session.sh"
mkfifo "$work/journal"
# Opened for reading and writing, the FIFO has a reader without waiting for a writer.
[ "$2" = no-reader ] || exec 3<>"$work/journal"

KIWA_BRICK_JOURNAL="$work/journal" "$1" 2>"$work/stderr" &
kiwa_pid=$!
# xdotool matches names whatever their case: the box "kiwa" is told from the window "Kiwa" here.
visible_names() {
    local window
    for window in $(xdotool search --onlyvisible --name '.' || true); do
        xdotool getwindowname "$window" 2>/dev/null || true
    done
}
box=
for _ in $(seq 100); do
    for window in $(xdotool search --onlyvisible --name '^kiwa$' || true); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = kiwa ] && box=$window
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box within 10 s; shown: $(visible_names | tr '\n' ' ')"
[ "$(visible_names)" = kiwa ] || fail "more than the error box shown: $(visible_names | tr '\n' ' ')"
xdotool windowactivate --sync "$box"
xdotool key Return
for _ in $(seq 100); do
    kill -0 "$kiwa_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$kiwa_pid" 2>/dev/null && fail "Kiwa did not end after the box was confirmed"
status=0
wait "$kiwa_pid" || status=$?
kiwa_pid=
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ -p "$work/journal" ] || fail "the FIFO was replaced"
echo "PASS: the FIFO ($2) refused with one error box, no main window, exit status 1"
