#!/usr/bin/env bash
# The Debian package built from this build passes Debian's own package checks (lintian) with no
# error and no warning, its manual pages render, and it carries the examples: the eight
# ready-made programs and the five built-in scenes with their floors.
# Usage: package_lintian.sh <cpack> <build dir>
set -euo pipefail
cpack=$1 build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$out" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$out"/kiwa_*.deb)
# Root runs lintian in CI; it says so on stderr, which is no finding.
report=$(lintian --fail-on error,warning "$deb" 2>/dev/null) || fail "lintian: $report"
echo "$report"
mkdir "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
for page in "$out"/tree/usr/share/man/man1/*.1.gz; do
    rendered=$(man -l "$page" 2>&1 >/dev/null) || fail "$(basename "$page") does not render"
    [ -z "$rendered" ] || fail "$(basename "$page"): $rendered"
done
examples=$out/tree/usr/share/kiwa/examples
for wanted in programme/square.calls programme/obstacle.calls szenen/arena.json szenen/arena.png \
    szenen/bars.json szenen/bars.png; do
    [ -f "$examples/$wanted" ] || fail "the package lacks /usr/share/kiwa/examples/$wanted"
done
[ "$(find "$examples/programme" -name '*.calls' | wc -l)" -eq 8 ] || fail "not eight programs"
[ "$(find "$examples/szenen" -name '*.json' | wc -l)" -eq 5 ] || fail "not five scenes"
echo "PASS: lintian finds no error or warning; the manual pages render; the examples are there"
