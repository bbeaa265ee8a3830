#!/usr/bin/env bash
# The examples Kiwa installs are the eight ready-made programs and the built-in scenes, and the
# installed kiwa-brick-run names their folder in its help and runs a program from there in a
# scene file from there.
# Usage: installed_examples.sh <cmake> <build dir> <bin dir> <data dir> <programs> <scenes>
# (bin and data dir relative to the installation prefix; programs and scenes the source folders)
set -euo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4 programs=$5 scenes=$6
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
examples=$prefix/$datadir/kiwa/examples
# The same files as the sources, byte for byte, and nothing else.
while read -r folder source patterns; do
    # shellcheck disable=SC2086
    expected=$(cd "$source" && ls $patterns)
    installed=$(cd "$examples/$folder" && ls)
    [ "$installed" = "$expected" ] || fail "$folder holds ${installed//$'\n'/ }, not ${expected//$'\n'/ }"
    for file in $expected; do
        cmp -s "$source/$file" "$examples/$folder/$file" || fail "$folder/$file differs"
    done
done <<EOF_FOLDERS
programme $programs *.calls
szenen $scenes *.json *.png
EOF_FOLDERS
[ "$(find "$examples/programme" -type f | wc -l)" -eq 8 ] || fail "not eight programs"
[ "$(find "$examples/szenen" -type f | wc -l)" -eq 10 ] || fail "not five scenes with their floors"

runner=$prefix/$bindir/kiwa-brick-run
# Read whole first: grep -q would stop reading, and the runner counts a closed pipe as a failure.
help=$("$runner" --help) || fail "the help failed"
grep -qF "$examples/programme/square.calls" <<<"$help" || fail "the help does not name $examples"
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
status=0
"$runner" --load "$examples/programme/square.calls" --scene "$examples/szenen/arena.json" \
    --run-ms 20000 --picture "$work/quadrat.png" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/err")"
grep -qxF "  Programm: beendet" "$work/out" || fail "QUADRAT did not end: $(tail -n 3 "$work/out")"
! grep -q "Hinweis" "$work/out" || fail "the arena's scene file is not QUADRAT's scene"
echo "PASS: the examples are the programs and scenes, and the installed runner runs them"
