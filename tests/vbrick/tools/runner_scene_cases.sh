#!/usr/bin/env bash
# kiwa-brick-run --scene with a teacher's own scene file: a wall in it stops "2 x VOR" with a
# bump where the open floor lets it drive on; a file without ".json" counts when it exists; a
# broken, a missing file and an unknown name end with status 2 and say why.
# Usage: runner_scene_cases.sh <kiwa-brick-run> <folder of the eight programs' call files>
#                              <a floor image of 800 x 600 pixels>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/runner_checks.sh"
runner=$1
programs=$2
floor=$3
work_in_own_folder
# The summary's end x in whole cm, and its bumps.
end_x() { sed -n 's/^  Ende: x \([0-9]*\)[.,].*/\1/p' out; }
bumps() { sed -n 's/^  Anstöße: //p' out; }

cp "$programs/twice_forward.calls" twice_forward.txt
cp "$floor" boden.png
# 200 x 150 cm; the vehicle starts at x 30 looking along +x, its body 9 cm around its axle.
scene() {
    printf '{"name": "Wand", "floor": "boden.png", "pixelsPerCm": 4,
  "start": {"x": 30, "y": 75, "heading": 0}, "walls": [%s], "obstacles": [%s]}\n' "$1" "$2"
}
scene '' '' >open.json
scene '{"x1": 42, "y1": 0, "x2": 42, "y2": 150}' '' >wall.json

# On the open floor the two spurts carry the vehicle 10 cm, its front past where the wall stands.
expect_status 0 --load twice_forward.txt --scene open.json --run-ms 3000
grep -qxE '  Start: x 30[.,]0 cm, y 75[.,]0 cm, Richtung 0[.,]0°' out || fail "start: $(grep Start: out)"
[ "$(bumps)" -eq 0 ] || fail "bumped on the open floor"
[ "$(end_x)" -ge 38 ] || fail "the open floor ended at x $(end_x)"
# The wall's face lies at 41.5 cm: the body stops 9 cm before it, and the bumper is pressed.
expect_status 0 --load twice_forward.txt --scene wall.json --run-ms 3000
[ "$(bumps)" -ge 1 ] || fail "no bump at the wall: $(tail -n 7 out)"
[ "$(end_x)" -le 33 ] || fail "drove through the wall to x $(end_x)"

# A value that names an existing file is a file, whatever it ends in.
cp wall.json wand
expect_status 0 --load twice_forward.txt --scene wand --run-ms 3000
[ "$(bumps)" -ge 1 ] || fail "the file \"wand\" was not the scene"

# Broken files, a missing one and an unknown name: status 2, a German message naming the cause.
scene '' '{"shape": "circle", "x": 100, "y": 75}' >no_diameter.json
scene '{"x1": 42, "y1": 0, "x2": 42}' '' >no_y2.json
printf '{"name": "Halb", "floor": "boden.png",\n' >cut_off.json
scene '' '' | sed 's/boden.png/fehlt.png/' >no_floor.json
while IFS='|' read -r value texts; do
    expect_status 2 --load twice_forward.txt --scene "$value"
    IFS=';' read -ra wanted <<<"$texts"
    expect_err "kiwa-brick-run: --scene: " "${wanted[@]}"
done <<'CASES'
no_diameter.json|no_diameter.json;„obstacles[0].diameter“ fehlt oder ist ungültig
no_y2.json|„walls[0].y2“ fehlt oder ist ungültig
cut_off.json|cut_off.json“ ist beschädigt
no_floor.json|fehlt.png“ gibt es nicht
fehlt.json|Die Datei „fehlt.json“ gibt es nicht
ordner/fehlt.json|ordner/fehlt.json“ gibt es nicht
wiese|keine Szene „wiese“;arena, sheet, track, line, bars
CASES
echo "PASS: a wall of a scene file stops the vehicle; broken, missing and unknown scenes exit 2"
