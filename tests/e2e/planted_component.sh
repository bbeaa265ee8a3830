#!/usr/bin/env bash
# Kiwa loads components only from its own folders, and none that other users can change:
#  - a copy of Kiwa in a temporary folder ignores a component planted in ../lib/kiwa/components;
#  - a components folder beside Kiwa that every user can write is passed over, with a line saying so.
# Either way Kiwa finds no component: one error box, exit status 1.
# Usage: planted_component.sh <kiwa program> <a working component plugin>
set -euo pipefail
program=$1
plugin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the Kiwa at $1, confirms its error box and checks that it found no component.
expect_no_component() {
    "$1" 2>"$work/stderr" &
    local kiwa=$! box status=0
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^kiwa$' | head -n 1)
    [ "$(xdotool search --onlyvisible --name '^Virtueller Baustein$' | wc -l)" -eq 0 ] ||
        fail "the planted component was loaded ($1)"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait "$kiwa" || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1 ($1)"
}

mkdir -p "$work/T/tmp.X" "$work/T/lib/kiwa/components"
cp "$program" "$work/T/tmp.X/kiwa"
cp "$plugin" "$work/T/lib/kiwa/components/"
expect_no_component "$work/T/tmp.X/kiwa"

mkdir -p "$work/open/components"
cp "$program" "$work/open/kiwa"
cp "$plugin" "$work/open/components/"
chmod o+w "$work/open/components"
expect_no_component "$work/open/kiwa"
grep -q "components übergangen: alle Benutzer können dort schreiben" "$work/stderr" ||
    fail "no line said why the folder was passed over: $(cat "$work/stderr")"
echo "PASS: planted and open components are not loaded"
