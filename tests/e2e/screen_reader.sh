#!/usr/bin/env bash
# A screen reader reaches every control of Kiwa's window through AT-SPI: each label reads as its
# caption, those with a click handler as buttons it can press, the spin boxes as the caption
# beside them with their range, the group box and the brick's face by name. Its presses on
# "Verbindung?", "QUADRAT" and "START" make the calls that clicks make, and its press on the
# brick's face brings the closed brick window back.
# Usage: screen_reader.sh <kiwa program> <screen_reader.py>
source "$(dirname "$0")/accessibility_session.sh"
start_kiwa "$1"

reader check || fail "the screen reader does not read every control"
# Read by a screen reader, Kiwa has nothing to say on the terminal. (The first sound may later
# report a missing sound server there.)
[ ! -s "$work/stderr" ] || fail "Kiwa printed: $(cat "$work/stderr")"

# The calls made since the journal held $1 calls, once they number $2 and no more follow.
calls_after() {
    wait_for_calls $(($1 + $2))
    sleep 0.3
    journal_calls | tail -n +$(($1 + 1))
}

reader press 'push button' 'Verbindung?'
check=$(calls_after 0 6)
expected=$'LinkOpen()\nProbeA()\nProbeB()\nProbeC()\nLinkOpen()\nSoundPreset(5)'
[ "$check" = "$expected" ] || fail "pressing Verbindung? gave: $(tr '\n' ' ' <<<"$check")"

# Pressed, then clicked: the two make the same calls.
press_then_click() {
    local name=$1 x=$2 y=$3 count before pressed clicked
    before=$(journal_calls | wc -l)
    reader press 'push button' "$name"
    wait_for_calls $((before + 1))
    sleep 0.3
    pressed=$(journal_calls | tail -n +$((before + 1)))
    count=$(wc -l <<<"$pressed")
    before=$(journal_calls | wc -l)
    click_at "$x" "$y"
    clicked=$(calls_after "$before" "$count")
    [ "$pressed" = "$clicked" ] ||
        fail "pressing $name gave: $(tr '\n' ' ' <<<"$pressed") clicking: $(tr '\n' ' ' <<<"$clicked")"
    echo "$name: $count calls, from $(head -n 1 <<<"$pressed") to $(tail -n 1 <<<"$pressed")"
}
press_then_click QUADRAT 240 198
press_then_click START 348 220

brick_shown() {
    [ -n "$(xdotool search --onlyvisible --name '^Virtueller Baustein$')" ]
}
wmctrl -c 'Virtueller Baustein'
for _ in $(seq 40); do brick_shown || break; sleep 0.05; done
brick_shown && fail "the brick window did not close"
reader press 'push button' 'Virtueller Baustein'
for _ in $(seq 40); do brick_shown && break; sleep 0.05; done
brick_shown || fail "pressing the brick's face did not bring the brick window back"

echo "PASS: every control reads as it should; presses make the calls of clicks"
