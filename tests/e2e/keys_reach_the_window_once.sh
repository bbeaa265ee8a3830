#!/usr/bin/env bash
# Real X key events reach Kiwa's key handlers once each: keys pressed in the same millisecond
# each give their calls and one MotorsOff("012") per released key, and a held key repeats its
# calls with a single MotorsOff("012") at the real release.
# Usage: keys_reach_the_window_once.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
start_kiwa "$1"
unlock

forward=$'MotorsForward("02")\nMotorsOn("02")'
left=$'MotorsBackward("0")\nMotorsForward("2")\nMotorsOn("02")'
off='MotorsOff("012")'

# The calls made since the journal held $1 calls, once they number $2.
calls_after() {
    wait_for_calls $(($1 + $2))
    sleep 0.1
    journal_calls | tail -n +$(($1 + 1))
}

chord() {
    local keys=$1 expected=$2 before
    before=$(journal_calls | wc -l)
    xdotool keydown --delay 0 "$keys"
    sleep 0.2
    xdotool keyup --delay 0 "$keys"
    local seen
    seen=$(calls_after "$before" "$(wc -l <<<"$expected")")
    [ "$seen" = "$expected" ] || fail "$keys in one millisecond gave: $(tr '\n' ' ' <<<"$seen")"
}
chord shift+Up "$forward"$'\n'"$off"$'\n'"$off"
chord ctrl+Up "$forward"$'\n'"$off"$'\n'"$off"
chord Up+Left "$forward"$'\n'"$left"$'\n'"$off"$'\n'"$off"

for hold in $(seq 20); do
    seen=$(hold_up 1)
    pairs=$(grep -c '^MotorsForward("02")$' <<<"$seen" || true)
    stops=$(grep -c '^MotorsOff' <<<"$seen" || true)
    [ "$(tail -n 1 <<<"$seen")" = "$off" ] || fail "hold $hold did not end with $off"
    [ "$stops" -eq 1 ] || fail "hold $hold stopped the motors $stops times"
    [ "$pairs" -ge 3 ] || fail "hold $hold gave only $pairs forward pairs"
    [ "$(grep -vc -e '^MotorsForward("02")$' -e '^MotorsOn("02")$' -e "^$off\$" <<<"$seen")" -eq 0 ] ||
        fail "hold $hold made other calls: $(tr '\n' ' ' <<<"$seen")"
done
echo "PASS: chords give each key's calls and one stop per release; 20 holds stop once each"
