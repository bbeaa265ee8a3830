#!/usr/bin/env bash
# Kiwa started where its brick-control component cannot be had: one error box, confirmed as a
# user would, then exit status 1, with no main window shown and no call on the brick.
# Usage: startup_failure.sh <kiwa program> [<component plugin to put beside it>]
set -euo pipefail
program=$1
plugin=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/components"
cp "$program" "$work/kiwa"
[ -z "$plugin" ] || cp "$plugin" "$work/components/"
export KIWA_TEST_CALLS="$work/calls"

"$work/kiwa" &
kiwa=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^kiwa$' | head -n 1)
windows=$(xdotool search --onlyvisible --name '.' | wc -l)
xdotool windowfocus --sync "$box"
xdotool key Return
status=0
wait "$kiwa" || status=$?

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$windows" -eq 1 ] || fail "$windows windows were shown, expected only the error box"
[ ! -s "$work/calls" ] || fail "the brick was called: $(tr '\n' ' ' <"$work/calls")"
echo "PASS: one error box, exit status 1, no window, no brick call"
