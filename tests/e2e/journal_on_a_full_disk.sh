#!/usr/bin/env bash
# A journal that cannot be written does not stop the brick: with KIWA_BRICK_JOURNAL=/dev/full the
# connection check succeeds (its confirmation sound reaches the WAV file), one warning says why
# the journal ends, and later calls bring no further warning.
# Usage: journal_on_a_full_disk.sh <kiwa program>
source "$(dirname "$0")/desktop_session.sh"
export KIWA_BRICK_JOURNAL=/dev/full KIWA_BRICK_SOUND_WAV="$work/sound.wav"
start_kiwa "$1"
brick_window=$(xdotool search --onlyvisible --name '^Virtueller Baustein$')
brick_windows() { xdotool search --onlyvisible --name '^Virtueller Baustein$' | wc -l; }

click_at 232 132  # "Verbindung?"
for _ in $(seq 100); do
    [ "$(brick_windows)" -ge 2 ] && break
    sleep 0.05
done
[ "$(brick_windows)" -eq 2 ] || fail "no warning about the journal"
sleep 1
[ "$(brick_windows)" -eq 2 ] || fail "more than one warning"
[ "$(stat -c %s "$work/sound.wav")" -gt 44 ] || fail "the check played no confirmation sound"
warning=$(xdotool search --onlyvisible --name '^Virtueller Baustein$' | grep -vx "$brick_window")
xdotool windowactivate --sync "$warning"
xdotool key Return
sleep 0.3
xdotool windowactivate --sync "$kiwa_window"
click_at 400 80  # "NOT-Aus"
sleep 1
[ "$(brick_windows)" -eq 1 ] || fail "a further warning after the first"
echo "PASS: the check succeeds with the journal on a full device; one warning"
