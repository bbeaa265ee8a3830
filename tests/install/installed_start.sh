#!/usr/bin/env bash
# Kiwa installed into a fresh prefix opens its main window, finding the virtual brick in the
# installed component folder by itself, with no error box.
# Usage: installed_start.sh <cmake> <build dir> <bin dir> <component dir>
# (both folders relative to the installation prefix)
set -euo pipefail
cmake=$1 build=$2 bindir=$3 componentdir=$4
prefix=$(mktemp -d)
kiwa=
cleanup() {
    [ -z "$kiwa" ] || kill "$kiwa" 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/$bindir/kiwa
[ -x "$program" ] || fail "no program in $bindir"
compgen -G "$prefix/$componentdir/*.so" >/dev/null || fail "no component in $componentdir"
# Nothing beside the program, so only the installed component folder can serve the brick.
[ ! -e "$prefix/$bindir/components" ] || fail "a component folder beside the program"

# xdotool matches titles ignoring case, so they are compared here exactly: the main window is
# "Kiwa", an error box carries the lower-case application title "kiwa".
visible_titles() {
    { xdotool search --onlyvisible --name . || true; } | while read -r window; do
        xdotool getwindowname "$window" 2>/dev/null || true
    done
}
"$program" &
kiwa=$!
titles=
for _ in $(seq 60); do
    titles=$(visible_titles)
    if grep -qx kiwa <<<"$titles"; then fail "an error box was shown"; fi
    if grep -qx Kiwa <<<"$titles"; then break; fi
    kill -0 "$kiwa" 2>/dev/null || fail "Kiwa ended without showing its window"
    sleep 0.5
done
grep -qx Kiwa <<<"$titles" || fail "the main window did not open"
echo "PASS: the installed Kiwa opened its main window with its installed component"
