#!/usr/bin/env bash
# kiwa-brick-run as a teacher or a CI job uses it: its help, its checks of the command line and
# the program file, its exit statuses, its summary, CSV and picture, and a journal run again.
# Usage: runner_cases.sh <kiwa-brick-run> <folder of the eight programs' call files>
set -euo pipefail
runner=$1
programs=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs the runner, keeping its output in out and err, and checks its exit status.
expect_status() {
    local expected=$1 status=0
    shift
    "$runner" "$@" >out 2>err || status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, expected $expected: $* ($(cat err))"
}
cp "$programs/square.calls" square.txt

# The help: every call of the brick once, the defaults and the exit statuses.
expect_status 0 --help
calls=$(sed -n '/^Aufrufe:/,/^$/p' out | sed -n 's/^  \([A-Za-z]*\).*/\1/p')
[ "$(wc -l <<<"$calls")" -eq 33 ] || fail "the help lists $(wc -l <<<"$calls") calls, not 33"
[ "$(sort -u <<<"$calls" | wc -l)" -eq 33 ] || fail "the help lists a call twice"
for shown in "(Vorgabe: 0)" "(Vorgabe: 10000)" "(Vorgabe: 1)" "  3  das Programm ist beim Laufen gescheitert"; do
    grep -qF -- "$shown" out || fail "the help does not show: $shown"
done

# Command line and files: status 2 with one line saying what is wrong.
printf '# a comment\n\nMotorsOn 02\n' >unquoted.txt
expect_status 2 --load unquoted.txt
grep -qF 'unquoted.txt, Zeile 3: die Motorliste von MotorsOn steht in Anführungszeichen' err ||
    fail "unquoted motor list: $(cat err)"
expect_status 2 --load square.txt --journal square.txt
cmp -s square.txt "$programs/square.calls" || fail "the program file was changed"
expect_status 2 --load /dev/zero
grep -qF 'keine gewöhnliche Datei' err || fail "/dev/zero: $(cat err)"
for slot in 5 65536 99999 -1; do
    expect_status 2 --load square.txt --slot "$slot"
done
for seed in 4294967296 -1 x; do
    expect_status 2 --load square.txt --seed "$seed"
done
expect_status 0 --load square.txt --run-ms 100 --seed 4294967295
expect_status 0 --load square.txt --run-ms 100 --slot 4

# A call the brick refuses names its line; a program that fails while running has status 3.
printf 'MotorsOn "02"\n# the next one asks for motor 7\nMotorsOff "7"\n' >refused.txt
expect_status 1 --load refused.txt
grep -qF 'refused.txt, Zeile 3: MotorsOff("7")' err || fail "refused call: $(cat err)"
printf 'VariableAssign 31, 2, -5\n# a negative count\nRepeatBlockBegin 0, 31\nRepeatBlockEnd\n' >failing.txt
expect_status 3 --load failing.txt --run-ms 1000
grep -q '^  Programm: gescheitert: .*(Zeile 3)' out || fail "failure without its line: $(tail -n 2 out)"

# The summary, the CSV every 10 ms and the picture of the scene's size.
expect_status 0 --load square.txt --run-ms 20000 --journal journal.txt --csv run.csv \
    --picture path.png
for line in "  Bausteinzeit: 20000 ms" "  Anstöße: 0" "  Programm: beendet"; do
    grep -qxF "$line" out || fail "summary without \"$line\": $(tail -n 7 out)"
done
grep -q '^  Gefahren: [0-9.]* cm$' out || fail "summary without the distance"
[ "$(head -n 1 run.csv)" = "ms,x_cm,y_cm,heading_deg,motor0,motor1,motor2,sensor0,sensor1,sensor2" ] ||
    fail "CSV columns: $(head -n 1 run.csv)"
[ "$(wc -l <run.csv)" -eq 2002 ] || fail "$(wc -l <run.csv) CSV lines, expected a header and 2001 rows"
[ "$(sed -n '3p' run.csv | cut -d, -f1)" = 10 ] || fail "the second row is not at 10 ms"
read -r width height < <(od -An -tu4 --endian=big -j16 -N8 path.png)
[ "$width x $height" = "800 x 600" ] || fail "picture of ${width}x$height, the arena is 800x600"

# The journal, run again as a program, drives the same way.
grep ' pose ' out >poses
expect_status 0 --load journal.txt --run-ms 20000
grep ' pose ' out | cmp -s - poses || fail "the journal run again drove elsewhere"
echo "PASS: help, checks, statuses, summary, CSV, picture and replay"
