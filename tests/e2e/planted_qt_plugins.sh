#!/usr/bin/env bash
# Qt's own plugins come only from Qt's installed folder: a copy of Kiwa in a folder that others
# can write, with Qt plugin folders planted beside it (platforms, styles, image formats), starts
# without looking into them. Qt's plugin debugging names every folder it searches.
# Usage: planted_qt_plugins.sh <kiwa program>
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

installed=$(find /usr/lib -path '*/qt6/plugins/platforms' -type d | head -n 1)
[ -n "$installed" ] || fail "no installed Qt platform plugins"
mkdir -p "$work/open"
chmod 1777 "$work/open"
cp "$1" "$work/open/kiwa"
for kind in platforms styles imageformats; do
    mkdir "$work/open/$kind"
    cp "$installed"/libqxcb.so "$work/open/$kind/"
done

# Without its components the copy shows one error box; Return closes it.
QT_DEBUG_PLUGINS=1 "$work/open/kiwa" 2>"$work/stderr" &
kiwa=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^kiwa$' | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return
wait "$kiwa" || true

grep -q "checking directory path \"$installed\"" "$work/stderr" ||
    fail "Qt's debugging named no installed folder: $(head -n 5 "$work/stderr")"
if grep "checking directory path \"$work/open" "$work/stderr"; then
    fail "Qt searched the folders beside the program"
fi
echo "PASS: Qt loads its plugins from its installed folder only"
