#!/usr/bin/env bash
# Takes the guide's two pictures from the built program, as a teacher would see it: on a private
# 1366x768 X screen under a window manager, driven by real X input. "QUADRAT" is loaded and
# started in the arena; the first picture shows Kiwa's window with the brick window beside it
# while the vehicle drives its third side, the second the brick window alone on the fourth.
#   docs/anleitung/bilder.sh <built kiwa program> [folder for the pictures]
# Needs xvfb, openbox, wmctrl, xdotool, x11-utils and imagemagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -x "$1" ]; then
    echo "Aufruf: $0 <kiwa-Programm> [Ordner für die Bilder]" >&2
    exit 2
fi
for tool in xvfb-run openbox wmctrl xdotool xwininfo xprop import; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool fehlt (apt-get install xvfb openbox wmctrl xdotool x11-utils imagemagick)" >&2
        exit 2
    fi
done
kiwa=$(realpath "$1")
mkdir -p "${2:-$here}"
out=$(realpath "${2:-$here}")

# The script runs itself again on a screen of its own, the size of the classroom laptops'.
if [ -z "${KIWA_PICTURE_SCREEN:-}" ]; then
    KIWA_PICTURE_SCREEN=1 exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$kiwa" "$out"
fi

# The program as it starts on a fresh machine: nothing of the caller's brick settings.
unset KIWA_BRICK_JOURNAL KIWA_BRICK_SPEED KIWA_BRICK_SEED KIWA_BRICK_SCENE KIWA_BRICK_SOUND_WAV
unset QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb
source "$here/../../tests/e2e/desktop_session.sh"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A window with its frame, or the screen's part that holds both windows, as a PNG. The pictures
# are screenshots of flat colours: 256 colours keep them small and look the same.
shoot() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    import -silent -window root -crop "${w}x$h+$x+$y" +repage -colors 256 "PNG8:$file"
    echo "Bild: $file ($(stat -c %s "$file") Bytes)"
}

start_kiwa "$kiwa"
brick_window=$(wait_for_window '^Virtueller Baustein$')
unlock
click_at 240 198 # "QUADRAT"
wait_for_journal '/ call [0-9]+ TaskEnd\(/'
click_at 348 220 # "START"
# The pointer rests where Kiwa has no control, out of the pictures' way.
xdotool mousemove --window "$kiwa_window" 10 10
wait_for_journal '$2 == "task" && $3 == "run"'

# The second turn ends at 6.2 s of brick time: the square's path is half drawn.
wait_for_journal '$2 == "pose" && $1 >= 6200' 15
read -r kx ky kw kh <<<"$(outer_geometry "$kiwa_window")"
read -r bx by bw bh <<<"$(outer_geometry "$brick_window")"
left=$((kx < bx ? kx : bx)) top=$((ky < by ? ky : by))
right=$((kx + kw > bx + bw ? kx + kw : bx + bw)) bottom=$((ky + kh > by + bh ? ky + kh : by + bh))
left=$((left < 0 ? 0 : left)) top=$((top < 0 ? 0 : top))
shoot "$out/kiwa-mit-baustein.png" "$left" "$top" $((right - left)) $((bottom - top))

# The third turn ends at 9.3 s: three sides drawn, the listing on the fourth.
wait_for_journal '$2 == "pose" && $1 >= 9300' 15
read -r bx by bw bh <<<"$(outer_geometry "$brick_window")"
shoot "$out/baustein-fenster.png" "$bx" "$by" "$bw" "$bh"
