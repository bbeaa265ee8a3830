#!/usr/bin/env bash
# The Debian package built from this build passes Debian's own package checks (lintian) with no
# error and no warning, and its manual pages render.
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
echo "PASS: lintian finds no error or warning; the manual pages render"
