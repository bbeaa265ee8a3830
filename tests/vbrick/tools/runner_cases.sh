#!/usr/bin/env bash
# kiwa-brick-run as a teacher or a CI job uses it: its help, its checks of the command line and
# the program file, its exit statuses, its summary, CSV in both forms and picture, a program that
# never starts, a journal run again, the outputs it cannot write and the files it must leave
# alone.
# Usage: runner_cases.sh <kiwa-brick-run> <folder of the eight programs' call files>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/runner_checks.sh"
runner=$1
programs=$2
work_in_own_folder
# The system's reasons in words the checks below know.
export LC_ALL=C.UTF-8
cp "$programs/square.calls" square.txt

# The help: every call of the brick once, the defaults, the options and the exit statuses.
expect_status 0 --help
calls=$(sed -n '/^Aufrufe:/,/^$/p' out | sed -n 's/^  \([A-Za-z]*\).*/\1/p')
[ "$(wc -l <<<"$calls")" -eq 33 ] || fail "the help lists $(wc -l <<<"$calls") calls, not 33"
[ "$(sort -u <<<"$calls" | wc -l)" -eq 33 ] || fail "the help lists a call twice"
for shown in "(Vorgabe: 0)" "(Vorgabe: 10000)" "(Vorgabe: 1)" "  --overwrite" "  --csv-format FORM" \
    "  3  das Programm ist beim Laufen gescheitert" "  4  eine Ausgabe ließ sich nicht schreiben" \
    "  5  das Programm wurde nicht gestartet" "share/kiwa/examples/programme/square.calls"; do
    grep -qF -- "$shown" out || fail "the help does not show: $shown"
done

# Command line and files: status 2 with one line saying what is wrong.
printf '# a comment\n\nMotorsOn 02\n' >unquoted.txt
expect_status 2 --load unquoted.txt
expect_err 'unquoted.txt, Zeile 3: die Motorliste von MotorsOn steht in Anführungszeichen'
expect_status 2 --load /dev/zero
expect_err 'keine gewöhnliche Datei'
for slot in 5 65536 99999 -1; do
    expect_status 2 --load square.txt --slot "$slot"
done
for seed in 4294967296 -1 x; do
    expect_status 2 --load square.txt --seed "$seed"
done
for form in xls DE ""; do
    expect_status 2 --load square.txt --csv-format "$form"
    # shellcheck disable=SC1111 # the German quotation marks are the message's own
    expect_err "--csv-format: keine Form „${form}“ (bekannt: de, plain)"
done
expect_status 0 --load square.txt --run-ms 100 --seed 4294967295
expect_status 0 --load square.txt --run-ms 100 --slot 4

# A call the brick refuses names its line in the file, keeps the journal printed up to it and
# has status 1; so has a block left open or a TaskEnd in the middle of the program.
grep -v RepeatBlockEnd square.txt >open_block.txt
printf 'RepeatBlockBegin 2, 2\n  IfBlockBegin 2, 1, 0, 2, 1\n    MotorsOn "0"\n' >open_inner.txt
printf 'RepeatBlockBegin 2, 2\n  IfBlockBegin 2, 1, 0, 2, 1\n    MotorsOn "0"\nRepeatBlockEnd\n' \
    >crossed.txt
printf 'MotorsOn "02"\nTaskEnd\nMotorsOff "02"\n' >early_end.txt
printf 'MotorsOn "02"\n# the next one asks for motor 7\nMotorsOff "7"\n' >refused.txt
while IFS='|' read -r file line text; do
    expect_status 1 --load "$file"
    expect_err "$file, Zeile $line" "$text"
    grep -qF 'MotorsOn("0' out || fail "$file: the journal before the refusal is lost"
done <<'CASES'
open_block.txt|6: RepeatBlockBegin(2, 4)|öffnet einen Block, der nicht geschlossen wird
open_inner.txt|2: IfBlockBegin|öffnet einen Block, der nicht geschlossen wird
crossed.txt|4: RepeatBlockEnd|(Zeile 2)
early_end.txt|2: TaskEnd|gehört nicht ins Programm
refused.txt|3: MotorsOff("7")|Motor
CASES

# A program that fails while running has status 3 and names the line of the failing step, also
# after calls that take effect at once and are no steps of the program.
while IFS='|' read -r first line; do
    printf '%bVariableAssign 31, 2, -5\nRepeatBlockBegin 0, 31\nRepeatBlockEnd\n' "$first" \
        >failing.txt
    expect_status 3 --load failing.txt --run-ms 1000
    grep -q "^  Programm: gescheitert: .*(Zeile $line)" out ||
        fail "failure without line $line: $(tail -n 2 out)"
done <<'CASES'
|2
BatteryLevel\n# a comment\n|4
CASES

# The summary, the CSV every 10 ms and the picture of the scene's size. The summary's numbers
# have decimal commas, the journal's keep their points.
expect_status 0 --load square.txt --run-ms 20000 --journal journal.txt --csv run.csv \
    --picture path.png
for line in "  Bausteinzeit: 20000 ms" "  Start: x 35,0 cm, y 35,0 cm, Richtung 0,0°" \
    "  Anstöße: 0" "  Programm: beendet"; do
    grep -qxF "$line" out || fail "summary without \"$line\": $(tail -n 7 out)"
done
grep -q '^  Gefahren: [0-9]*,[0-9] cm$' out || fail "summary without the distance"
grep -q '^  Ende: x [0-9]*,[0-9] cm, y [0-9]*,[0-9] cm, Richtung [0-9]*,[0-9]°$' out ||
    fail "summary without the end: $(grep Ende: out)"
! sed -n '/^Zusammenfassung$/,$p' out | grep -q '[0-9]\.[0-9]' || fail "a decimal point in the summary"
grep -qE '^[0-9]+ pose [0-9]+\.[0-9] [0-9]+\.[0-9] [0-9]+\.[0-9]$' out ||
    fail "the journal's poses lost their decimal points"

# The CSV for a German spreadsheet: semicolons, decimal commas, German column names. Read back,
# it holds the very numbers of the plain form, which has commas and decimal points.
[ "$(head -n 1 run.csv)" = "Zeit (ms);x (cm);y (cm);Richtung (Grad);Motor 0 (Leistung);Motor 1 (Leistung);Motor 2 (Leistung);Sensor 0 (Wert);Sensor 1 (Wert);Sensor 2 (Wert)" ] ||
    fail "CSV columns: $(head -n 1 run.csv)"
[ "$(wc -l <run.csv)" -eq 2002 ] || fail "$(wc -l <run.csv) CSV lines, expected a header and 2001 rows"
[ "$(sed -n '3p' run.csv | cut -d';' -f1)" = 10 ] || fail "the second row is not at 10 ms"
awk -F';' 'NR > 1 && (NF != 10 || $1 !~ /^[0-9]+$/ || $2 !~ /^-?[0-9]+,[0-9][0-9]$/ ||
    $3 !~ /^-?[0-9]+,[0-9][0-9]$/ || $4 !~ /^-?[0-9]+,[0-9][0-9]$/ || $0 ~ /[.]/) {
    print "line " NR ": " $0; exit 1 }' run.csv >bad_row || fail "German CSV: $(cat bad_row)"
expect_status 0 --load square.txt --run-ms 20000 --csv plain.csv --csv-format plain
[ "$(head -n 1 plain.csv)" = "ms,x_cm,y_cm,heading_deg,motor0,motor1,motor2,sensor0,sensor1,sensor2" ] ||
    fail "plain CSV columns: $(head -n 1 plain.csv)"
tail -n +2 run.csv | tr ',;' '.,' | cmp -s - <(tail -n +2 plain.csv) ||
    fail "the German CSV read back differs from the plain one"
# Rows that move: a German CSV whose numbers all were whole would pass the checks above.
cut -d';' -f2 run.csv | sort -u | wc -l | { read -r xs; [ "$xs" -gt 100 ]; } ||
    fail "the CSV's x hardly changes"
read -r width height < <(od -An -tu4 --endian=big -j16 -N8 path.png)
[ "$width x $height" = "800 x 600" ] || fail "picture of ${width}x$height, the arena is 800x600"

# The journal, run again as a program, drives the same way; the outputs of a run are replaced by
# the next one without being asked.
grep ' pose ' out >poses
expect_status 0 --load journal.txt --run-ms 20000 --csv run.csv --picture path.png
grep ' pose ' out | cmp -s - poses || fail "the journal run again drove elsewhere"
before=$(wc -l <journal.txt)
expect_status 0 --load square.txt --run-ms 100 --journal journal.txt
[ "$(wc -l <journal.txt)" -lt "$before" ] || fail "the journal was not begun afresh"

# An output that cannot be written fails the run with status 4 and the system's reason, at once
# or when it is closed; a failing program's summary is still printed.
printf 'VariableAssign 31, 2, -5\nRepeatBlockBegin 0, 31\nRepeatBlockEnd\n' >failing.txt
while IFS='|' read -r target name options; do
    # shellcheck disable=SC2086
    to=$target expect_status 4 --load square.txt $options
    expect_err "$name" "No space left on device"
done <<'CASES'
out|/dev/full|--run-ms 100 --csv /dev/full
out|/dev/full|--run-ms 20000 --csv /dev/full
out|/dev/full|--run-ms 100 --picture /dev/full
out|/dev/full|--run-ms 100 --journal /dev/full
/dev/full|Standardausgabe|--run-ms 100
CASES
expect_status 4 --load failing.txt --run-ms 1000 --csv /dev/full
grep -q '^  Programm: gescheitert' out || fail "the failure is not summed up: $(tail -n 2 out)"

# A target that cannot be written is found before the run: status 2, nothing run.
mkdir folder
while IFS='|' read -r option target reason; do
    expect_status 2 --load failing.txt --run-ms 1000 "$option" "$target"
    expect_err "$target" "$reason"
    [ ! -s out ] || fail "$option $target: the program ran"
done <<'CASES'
--picture|nosuch/path.png|nosuch
--csv|nosuch/run.csv|nosuch
--journal|nosuch/journal.txt|nosuch
--picture|folder|Ordner
--csv|folder|Ordner
--journal|folder|Ordner
CASES
# Root may write anywhere, so the missing permission is tried as nobody, with a copy of the runner
# that nobody may start wherever the build lies.
mkdir -m 755 locked && touch locked/run.csv && chmod 555 locked && chmod 444 locked/run.csv
chmod 755 "$work" && chmod 644 square.txt
limited=("$runner")
if [ "$(id -u)" -eq 0 ]; then
    install -m 755 "$runner" limited-runner
    limited=(setpriv --reuid=65534 --regid=65534 --clear-groups ./limited-runner)
fi
for output in "--csv locked/run.csv" "--journal locked/run.csv" "--picture locked/path.png"; do
    status=0
    # shellcheck disable=SC2086
    "${limited[@]}" --load square.txt --run-ms 100 $output >out 2>err || status=$?
    [ "$status" -eq 2 ] || fail "unwritable $output: status $status ($(cat err))"
    expect_err "${output#* }" "Permission denied"
done

# No output is the program file under another name, nor the file the standard output goes to,
# nor another output's file, even with --overwrite; nor does it replace a file of another kind
# unless --overwrite asks for it.
ln square.txt hard_link.txt
ln -s square.txt soft_link.txt
printf 'Meine Notizen zum Quadrat\n' >notes.txt
cp notes.txt notes.kept
for option in --journal --csv --picture; do
    for target in square.txt ./hard_link.txt soft_link.txt; do
        for overwrite in "" --overwrite; do
            expect_status 2 --load square.txt --run-ms 100 "$option" "$target" $overwrite
            expect_err "$target" "Programmdatei"
            cmp -s square.txt "$programs/square.calls" || fail "$option $target changed the program"
        done
    done
    expect_status 2 --load square.txt --run-ms 100 "$option" notes.txt
    expect_err "notes.txt" "--overwrite"
    cmp -s notes.txt notes.kept || fail "$option changed a file of another kind"
    to=stdout.txt expect_status 2 --load square.txt --run-ms 100 "$option" stdout.txt --overwrite
    expect_err "stdout.txt" "Standardausgabe"
done
for shared in new.out run.csv; do
    expect_status 2 --load square.txt --run-ms 100 --csv "$shared" --picture "./$shared" --overwrite
    expect_err "./$shared" "schreibt schon --csv"
done
status=0
"$runner" --load square.txt --run-ms 100 >>hard_link.txt 2>err || status=$?
[ "$status" -eq 2 ] || fail "journal printed into the program file: status $status"
expect_err "Standardausgabe" "Programmdatei"
cmp -s square.txt "$programs/square.calls" || fail "the journal went into the program file"
expect_status 0 --load square.txt --run-ms 100 --csv notes.txt --overwrite
[ "$(head -c 5 notes.txt)" = "Zeit " ] || fail "--overwrite did not replace the file"
# A CSV of either form is the runner's own and is replaced by the other without being asked.
for form in plain de plain; do
    expect_status 0 --load square.txt --run-ms 100 --csv notes.txt --csv-format "$form"
done
[ "$(head -c 3 notes.txt)" = "ms," ] || fail "the plain CSV did not replace the German one"

# A program without a single step is never started: status 5, unless a refused call (1) or an
# output that cannot be written (4) says more. A program that only sets the power does start, and
# a journal of driving by hand starts nothing, as Kiwa did then.
printf '' >empty.txt
printf '# nur ein Kommentar\n\n' >comments.txt
printf 'BatteryLevel\nEmergencyStop\nTaskRun 0\n' >at_once.txt
printf 'MotorsPower "02", 2, 3\n' >power.txt
printf 'MotorsOff "7"\n' >refused_only.txt
printf '100 call 17 MotorsOn("02") -> true\n600 call 18 MotorsOff("02") -> true\n' >by_hand.txt
while IFS='|' read -r status file options end; do
    # shellcheck disable=SC2086
    expect_status "$status" --load "$file" --run-ms 500 $options
    [ -z "$end" ] || grep -qxF "  Programm: $end" out || fail "$file: $(tail -n 2 out)"
done <<'CASES'
5|empty.txt||nicht gestartet: in der Datei steht kein Programmschritt, nur Aufrufe, die sofort wirken
5|comments.txt||nicht gestartet: in der Datei steht kein Programmschritt, nur Aufrufe, die sofort wirken
5|at_once.txt||nicht gestartet: in der Datei steht kein Programmschritt, nur Aufrufe, die sofort wirken
0|power.txt||beendet
1|refused_only.txt||
0|by_hand.txt||nicht gestartet
4|empty.txt|--csv /dev/full|nicht gestartet: in der Datei steht kein Programmschritt, nur Aufrufe, die sofort wirken
CASES

# A ready-made program in a scene not made for it: the summary says so and names its scene.
cp "$programs/sheet.calls" sheet.txt
expect_status 0 --load sheet.txt --scene arena --run-ms 100
grep -qxF '  Hinweis: „AUF BLATT FAHREN“ ist für die Szene „Weißes Blatt“ gemacht. Mit --scene sheet läuft es dort.' out ||
    fail "no hint on the scene: $(tail -n 3 out)"
expect_status 0 --load sheet.txt --scene sheet --run-ms 100
! grep -q "Hinweis" out || fail "a hint in the program's own scene"
echo "PASS: help, checks, statuses, summary, CSV, picture, replay, failing outputs, kept files, scene hint"
