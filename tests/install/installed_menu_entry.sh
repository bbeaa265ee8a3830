#!/usr/bin/env bash
# The menu entry, icons and store description Kiwa installs pass the freedesktop checks and fit
# together: the entry starts the installed program and names icons the hicolor theme holds, and
# the store description launches that entry and lists the project's version.
# Usage: installed_menu_entry.sh <cmake> <build dir> <bin dir> <data dir> <application id> <version>
# (both folders relative to the installation prefix)
set -euo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4 id=$5 version=$6
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/$datadir
entry=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no menu entry $id.desktop"
[ -f "$metainfo" ] || fail "no store description $id.metainfo.xml"

# Hints and notes fail too; only appstream's pedantic remarks are let pass.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

key() { sed -n "s/^$1=//p" "$entry"; }
[ -x "$prefix/$bindir/$(key Exec)" ] || fail "Exec=$(key Exec) is not the installed program"
icon=$(key Icon)
hicolor=$share/icons/hicolor
[ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 48 256; do
    png=$hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x$size icon"
    # Width and height are the two big-endian words after the PNG signature and chunk header.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$width x $height" = "$size x $size" ] || fail "$png is ${width}x$height"
done

grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the store description does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the store description lists no release $version"
echo "PASS: menu entry, icons and store description are valid and fit together"
