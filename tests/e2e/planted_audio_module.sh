#!/usr/bin/env bash
# The virtual brick loads its audio module at the first sound, and not one that other users can
# change: with the module writable by all, the connection check's sound says so on the terminal
# and the brick plays on without an output.
# Usage: planted_audio_module.sh <kiwa program> <component plugin> <audio module>
source "$(dirname "$0")/desktop_session.sh"
mkdir -p "$work/kiwa/components"
cp "$1" "$work/kiwa/kiwa"
cp "$2" "$3" "$work/kiwa/components/"
module="$work/kiwa/components/$(basename "$3")"
chmod o+w "$module"

start_kiwa "$work/kiwa/kiwa"
grep -q "Tonausgabe" "$work/stderr" && fail "the module was looked at before any sound"
unlock
for _ in $(seq 40); do
    grep -q "Tonausgabe $module übergangen: alle Benutzer können dort schreiben" \
        "$work/stderr" && break
    sleep 0.05
done
grep -q "Tonausgabe $module übergangen" "$work/stderr" ||
    fail "no line said why the module was passed over: $(cat "$work/stderr")"
hold_up 0.3 | grep -q 'MotorsOff("012")' || fail "the brick stopped answering after its sound"
echo "PASS: an audio module others can change is not loaded"
