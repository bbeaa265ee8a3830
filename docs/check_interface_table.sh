#!/usr/bin/env bash
# The interface tables in components.md are the ones the operation table makes today.
# Usage: check_interface_table.sh <kiwa_interface_table> <components.md>
# To bring the document up to date: check_interface_table.sh <tool> <components.md> --update
set -euo pipefail
tool=$1 doc=$2
begin='<!-- interface table: made by kiwa_interface_table, do not edit -->'
end='<!-- end of interface table -->'
made=$("$tool")
if [ "${3:-}" = --update ]; then
    awk -v begin="$begin" -v end="$end" -v made="$made" '
        $0 == begin { print; print made; skip = 1; next }
        $0 == end { skip = 0 }
        !skip { print }' "$doc" >"$doc.new"
    mv "$doc.new" "$doc"
    exit 0
fi
kept=$(awk -v begin="$begin" -v end="$end" '$0 == end { inside = 0 } inside { print } $0 == begin { inside = 1 }' "$doc")
if [ "$kept" != "$made" ]; then
    echo "FAIL: the interface table in $doc is out of date; run: $0 $tool $doc --update" >&2
    diff <(echo "$kept") <(echo "$made") >&2 || true
    exit 1
fi
echo "PASS: the interface table in $doc matches the operation table"
