#!/usr/bin/env bash
# Kiwa started with the example component in place of the virtual brick, as docs/components.md
# says: a copy of kiwa with only the example in its components folder. The connection check
# succeeds: the example logs the check's calls and the confirmation sound after them.
# Usage: example_component.sh <kiwa program> <example component plugin>
set -euo pipefail
work=$(mktemp -d)
kiwa=
trap '[ -z "$kiwa" ] || kill "$kiwa" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$work/components"
cp "$1" "$work/kiwa"
cp "$2" "$work/components/"
KIWA_EXAMPLE_LOG="$work/calls.log" "$work/kiwa" 2>/dev/null &
kiwa=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kiwa$' | head -n 1)
xdotool search --onlyvisible --name '^Virtueller Baustein$' >/dev/null && fail "the virtual brick started"
xdotool mousemove --window "$window" 232 132 click 1
expected=$'LinkOpen()\nProbeA()\nProbeB()\nProbeC()\nLinkOpen()\nSoundPreset(5)'
for _ in $(seq 100); do
    [ "$(grep -vc '^#' "$work/calls.log" 2>/dev/null || true)" -ge 6 ] && break
    sleep 0.05
done
seen=$(grep -v '^#' "$work/calls.log" | head -n 6)
[ "$seen" = "$expected" ] || fail "the example saw: $(tr '\n' ' ' <<<"$seen")"
echo "PASS: Kiwa runs its connection check on the example component"
