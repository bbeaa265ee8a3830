#!/usr/bin/env bash
# kiwa-brick-run given a journal of Kiwa's: it plays every call of one session at its brick time
# (downloads, power, starts and stops alike), names the sessions it does not play, finds where a
# replay departs from the journal, and names the line of a journal it cannot read.
# Usage: runner_journal_cases.sh <kiwa-brick-run>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/runner_checks.sh"
runner=$1
work_in_own_folder
export LC_ALL=C.UTF-8
summary_value() {
    sed -n "s/^  $1: //p" out
}

# A pupil's session as Kiwa makes it: power 1 for the wheels, then "2 x VOR" downloaded and
# started, stopped, a power the brick refuses, and started again. Written as its calls alone, it
# is no journal the brick would write: the replay says that its poses are missing.
cat >calls_only.txt <<'JOURNAL'
120 call 21 MotorsPower("02", 2, 1) -> true
400 call 22 LinkOpen() -> true
400 call 48 ProgramSlot(0) -> true
400 call 39 TaskBegin(0) -> true
400 call 19 MotorsForward("012") -> true
400 call 60 RepeatBlockBegin(2, 2) -> true
400 call 17 MotorsOn("012") -> true
400 call 59 PauseFor(2, 50) -> true
400 call 18 MotorsOff("012") -> true
400 call 59 PauseFor(2, 50) -> true
400 call 53 RepeatBlockEnd() -> true
400 call 6 TaskEnd() -> 0
650 call 14 TaskRun(0) -> true
1100 call 15 TaskHalt(0) -> true
1100 call 18 MotorsOff("012") -> true
1300 call 21 MotorsPower("02", 2, 9) -> error: invented
1700 call 14 TaskRun(0) -> true
JOURNAL
expect_status 0 --load calls_only.txt --run-ms 3000 --journal session.txt
expect_out "Journal mit einer Sitzung: gespielt wird Sitzung 1 (Zeilen 1 bis 17, 1,7 s" \
    "  Bausteinzeit: 4700 ms" "  Programm: beendet" \
    '  Abweichung: Bei Bausteinzeit 120 ms weicht die Wiedergabe vom Journal ab: Zeile 1 „call 21'
# Every call was made at its time, the refused one refused again.
grep -q '^120 call 21 MotorsPower("02", 2, 1) -> true$' session.txt || fail "power 1 not played"
grep -q '^1100 call 15 TaskHalt(0) -> true$' session.txt || fail "the stop not played"
grep -q '^1300 call 21 MotorsPower("02", 2, 9) -> error: ' session.txt || fail "refusal lost"
[ "$(grep -c ' task run 0 0$' session.txt)" -eq 2 ] || fail "not started twice: $(cat session.txt)"
slow=$(summary_value Gefahren)

# The same program at the power it starts with drives farther: the replay kept power 1.
sed -n 's/^[0-9]* call [0-9]* \(.*\) -> .*/\1/p' calls_only.txt | sed -n '5,11p' >program.txt
expect_status 0 --load program.txt --run-ms 3000
fast=$(summary_value Gefahren)
slow_cm=$(tr , . <<<"${slow% cm}")
fast_cm=$(tr , . <<<"${fast% cm}")
awk -v slow="$slow_cm" -v fast="$fast_cm" 'BEGIN { exit !(slow > 0 && slow * 3 < fast) }' ||
    fail "at power 1 the vehicle drove $slow, at power 7 $fast"

# The brick's own journal of that session, played again, writes the same lines: no departure.
expect_status 0 --load session.txt --run-ms 3000
grep -E '^[0-9]+ (call|task|pose) ' out | cmp -s - session.txt ||
    fail "the replay wrote other lines: $(diff <(grep -E '^[0-9]+ (call|task|pose) ' out) session.txt)"
grep -q 'Abweichung' out && fail "a faithful replay departs: $(grep Abweichung out)"
[ "$(summary_value Gefahren)" = "$slow" ] || fail "the replay drove $(summary_value Gefahren), not $slow"
# Another seed changes nothing without light sensors; another scene starts the vehicle elsewhere.
expect_status 0 --load session.txt --run-ms 3000 --seed 7
grep -q 'Abweichung' out && fail "another seed departs without sensors"
expect_status 0 --load session.txt --run-ms 3000 --scene line
expect_out "  Abweichung: Bei Bausteinzeit 120 ms weicht die Wiedergabe vom Journal ab: Zeile 1"

# Two sessions one after another, as Kiwa appends them: the last is played unless asked for.
cat session.txt session.txt >two.txt
session_lines=$(wc -l <session.txt)
expect_status 0 --load two.txt --run-ms 3000
expect_out "Journal mit 2 Sitzungen: gespielt wird Sitzung 2 (Zeilen $((session_lines + 1)) bis $((2 * session_lines))" \
    "nicht gespielt: Sitzung 1 (Zeilen 1 bis $session_lines" "--journal-session N spielt eine andere"
grep -q 'Abweichung' out && fail "the second session departs"
expect_status 0 --load two.txt --run-ms 3000 --journal-session 1
expect_out "gespielt wird Sitzung 1 (Zeilen 1 bis $session_lines" "nicht gespielt: Sitzung 2"
grep -E '^[0-9]+ (call|task|pose) ' out | cmp -s - session.txt || fail "session 1 played otherwise"
while IFS='|' read -r session text; do
    expect_status 2 --load two.txt --journal-session "$session"
    expect_err "$text"
done <<'CASES'
3|two.txt hält Sitzung 1 bis 2, nicht 3
0|"0" ist keine ganze Zahl von 1 bis
x|"x" ist keine ganze Zahl von 1 bis
CASES
printf 'MotorsOn "02"\n' >program_only.txt
expect_status 2 --load program_only.txt --journal-session 1
expect_err "program_only.txt ist kein Journal"

# A broken line names the file and its line; nothing is played.
while IFS='|' read -r line text; do
    { head -n 3 session.txt; printf '%s\n' "$line"; } >broken.txt
    expect_status 2 --load broken.txt
    expect_err "broken.txt, Zeile 4: $text"
    [ ! -s out ] || fail "a broken journal was played: $(head -n 3 out)"
done <<'CASES'
MotorsOn "02"|„MotorsOn "02"“ ist keine Zeile eines Journals
500 call 17 MotorsOn("02")|ein Aufruf steht im Journal als
500 call 18 MotorsOn("02") -> true|MotorsOn hat die Nummer 17, nicht 18
500 pose 1 2 3|eine Lage steht im Journal als
500 task go 0 0|eine Aufgabe steht im Journal als
CASES

# The help says how a journal is played.
expect_status 0 --help
expect_out "--journal-session N" "Journal des Bausteins, das ganz abgespielt wird" \
    "bei einem" "Journal nach seinem letzten Aufruf" "Ein Journal (KIWA_BRICK_JOURNAL"
echo "runner journal cases passed"
