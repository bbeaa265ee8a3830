#!/usr/bin/env bash
# Kiwa started where no display can be reached says so in one line and ends with status 1,
# instead of aborting in Qt: once with DISPLAY naming a display no server runs, once with none.
# Usage: no_display.sh <kiwa program>
set -euo pipefail
program=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Far above the displays xvfb-run -a hands out from 99 on to the tests beside this one.
unused=5000
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done

check() {
    local expected=$1
    shift
    local status=0 output
    output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "status $status, expected 1 ($*)"
    [ "$(wc -l <<<"$output")" -eq 1 ] || fail "more than one line: $output"
    grep -qF -- "$expected" <<<"$output" || fail "the line does not name $expected: $output"
}
check "DISPLAY=:$unused" DISPLAY=":$unused"
check "DISPLAY ist nicht gesetzt" -u DISPLAY
echo "PASS: one line and status 1 without a reachable display"
