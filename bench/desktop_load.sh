#!/usr/bin/env bash
# What Kiwa with the virtual brick costs on a pupil's desktop, measured, never asserted: on a
# private 1920x1080 Xvfb display under openbox it prints a table of
#   CPU of the kiwa process (utime+stime from /proc, in % of one core) with nothing moving,
#   the same with the obstacle program running at 1x,
#   start to the first window mapped and to its first painted frame (bench_start_watch), in wall
#   time and in the process's CPU time until then, against a bare Qt window and against the same
#   widgets as Kiwa's main window in plain Qt (medians of N starts, taking turns),
#   VmRSS after 1 minute and after 10 minutes at 10x with a program running.
# Usage: bench/desktop_load.sh [--quick] [--build DIR] [--display :N] [--starts N]
#                              [--only cpu|start|rss] [--perf FILE]
#   --quick  10 s CPU windows and RSS after 1 and 2 minutes, to try it out
#   --only   measures one part of the table
#   --perf   records where the time goes while the program runs (perf record with call stacks)
#            into FILE; the sampling costs the process time too, so its CPU figure reads high
set -euo pipefail

build=build
display=:87
starts=10
only=
perf_file=
settle=5
window=60
rss_first=60
rss_last=600
while [ $# -gt 0 ]; do
    case "$1" in
        --quick) window=10 rss_last=120 ;;
        --build) build=$2; shift ;;
        --display) display=$2; shift ;;
        --starts) starts=$2; shift ;;
        --only) only=$2; shift ;;
        --perf) perf_file=$(realpath "$2"); shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
kiwa=$(realpath "$build/bin/kiwa")
bare=$(realpath "$build/bin/bench_bare_window")
same=$(realpath "$build/bin/bench_same_widgets")
watch=$(realpath "$build/bin/bench_start_watch")
if ! [ -x "$kiwa" ] || ! [ -x "$bare" ] || ! [ -x "$same" ] || ! [ -x "$watch" ]; then
    echo "build kiwa kiwa_vbrick bench_bare_window bench_same_widgets bench_start_watch first" >&2
    exit 2
fi
measures() { [ -z "$only" ] || [ "$only" = "$1" ]; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=$display
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || { echo "no window manager on $display" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# utime + stime of a process, in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# CPU of a process over SECONDS of wall time, in % of one core; with a third argument "keep"
# the brick's program is started again whenever it ends.
cpu_percent() {
    local before after start end
    before=$(cpu_ticks "$1")
    start=$(now_ms)
    if [ "${3:-}" = keep ]; then keep_running "$2"; else sleep "$2"; fi
    after=$(cpu_ticks "$1")
    end=$(now_ms)
    awk -v t=$((after - before)) -v hz="$ticks" -v ms=$((end - start)) \
        'BEGIN {printf "%.2f", 100 * t / hz / (ms / 1000)}'
}
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Starts a program under bench_start_watch (TITLE... -- PROGRAM ARGUMENTS...), which waits for
# the program's windows of these titles without polling and stays the program's parent. Sets
# watched_pid to the program's id and watched to one line per title: window, ms to its map, CPU ms
# then, ms to its first painted frame, CPU ms then (tab-separated). The CPU time is that of the
# process's living threads, from the scheduler's nanoseconds: a start's own work, which the other
# programs on a busy machine stretch in wall time but hardly change.
watched_pid=
watcher_pid=
watched=()
start_watched() {
    local fd line
    coproc WATCH { exec "$watch" "$@" 2>>"$work/watch_stderr"; }
    watcher_pid=$WATCH_PID
    fd=${WATCH[0]}
    read -r -u "$fd" _ watched_pid || { cat "$work/watch_stderr" >&2; exit 1; }
    pids+=("$watched_pid")
    watched=()
    while IFS=$'\t' read -r -u "$fd" _ line; do watched+=("$line"); done
}
stop_watched() {
    kill "$watched_pid" 2>/dev/null || true
    wait "$watcher_pid" 2>/dev/null || true
}

kiwa_pid=
kiwa_window=
start_kiwa() {
    rm -f "$work/journal"
    # One seed, so that every run drives the same way and its figures compare.
    KIWA_BRICK_SEED=1 KIWA_BRICK_JOURNAL=$work/journal \
        start_watched Kiwa 'Virtueller Baustein' -- "$kiwa"
    kiwa_pid=$watched_pid
    kiwa_window=$(cut -f 1 <<<"${watched[0]}")
    xdotool windowactivate --sync "$kiwa_window"
}
click_at() { xdotool mousemove --window "$kiwa_window" "$1" "$2" click 1; }
journal_has() { [ -f "$work/journal" ] && grep -q "$1" "$work/journal"; }
wait_journal() {
    for _ in $(seq 100); do journal_has "$1" && return 0; sleep 0.05; done
    echo "the journal never showed '$1'" >&2
    return 1
}
# Unlocks with "Verbindung?", loads the obstacle program and starts it.
start_program() {
    click_at 232 132
    wait_journal 'SoundPreset(5)'
    click_at 240 215  # "BIS HINDERNIS FAHREN (5 x)"
    sleep 1
    click_at 348 220  # "START"
    wait_journal ' task run '
}
# Whether the brick's program still runs: its last task line is a start.
program_runs() { grep ' task ' "$work/journal" | tail -n 1 | grep -q ' task run '; }
# Starts the program again whenever it has ended, until SECONDS have passed.
keep_running() {
    local until=$(($(now_ms) + $1 * 1000))
    while [ "$(now_ms)" -lt "$until" ]; do
        program_runs || click_at 348 220
        sleep 1
    done
}

load() { cut -d ' ' -f 1-3 /proc/loadavg; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "Kiwa: $kiwa on $display (1920x1080, openbox)"

# (a) and (b)
if measures cpu; then
    start_kiwa
    sleep "$settle"
    idle=$(cpu_percent "$kiwa_pid" "$window")
    start_program
    sleep 1
    if [ -n "$perf_file" ]; then
        perf record -q -F 997 --call-graph dwarf,16384 -p "$kiwa_pid" -o "$perf_file" \
            -- sleep "$window" &
        pids+=($!)
    fi
    running=$(cpu_percent "$kiwa_pid" "$window" keep)
    [ -z "$perf_file" ] || wait "${pids[-1]}"
    starts_of_program=$(grep -c ' task run ' "$work/journal")
    cpu_load=$(load)
    stop_watched
fi

# (c)
# The figures of a start, each in a file per program: mapped, mapped_cpu, painted, painted_cpu.
figures=(mapped mapped_cpu painted painted_cpu)
if measures start; then
    for which in kiwa bare same; do
        for figure in "${figures[@]}"; do : >"$work/${which}_$figure"; done
    done
    for _ in $(seq "$starts"); do
        for which in kiwa bare same; do
            case $which in
                kiwa) program=$kiwa title=Kiwa ;;
                bare) program=$bare title='Bare Qt' ;;
                same) program=$same title='Same widgets' ;;
            esac
            start_watched "$title" -- "$program"
            read -r -a values <<<"${watched[0]}"  # the window, then the figures
            for i in "${!figures[@]}"; do
                echo "${values[i + 1]}" >>"$work/${which}_${figures[i]}"
            done
            stop_watched
            sleep 0.5
        done
    done
    start_load=$(load)
fi

# (d)
if measures rss; then
    KIWA_BRICK_SPEED=10 start_kiwa
    start_program
    keep_running "$rss_first"
    rss_one=$(rss_kib "$kiwa_pid")
    keep_running $((rss_last - rss_first))
    rss_end=$(rss_kib "$kiwa_pid")
    rss_load=$(load)
    stop_watched
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '\n%-52s %s\n' "measure" "figure"
if measures cpu; then
    printf '%-52s %s\n' "load average after the CPU windows" "$cpu_load"
    printf '%-52s %s %%\n' "CPU, nothing moving (${window} s)" "$idle"
    printf '%-52s %s %% (program started %s times)\n' "CPU, obstacle program at 1x (${window} s)" \
        "$running" "$starts_of_program"
fi
if measures start; then
    printf '%-52s %s\n' "load average after the starts" "$start_load"
    for which in kiwa bare same; do
        case $which in
            kiwa) name=Kiwa ;;
            bare) name='bare Qt' ;;
            same) name='same widgets in Qt' ;;
        esac
        for figure in mapped painted; do
            case $figure in
                mapped) what="start to map, $name (median of $starts)" ;;
                painted) what="start to first painted frame, $name" ;;
            esac
            printf '%-52s %s ms (all: %s)\n' "$what" "$(median <"$work/${which}_$figure")" \
                "$(tr '\n' ' ' <"$work/${which}_$figure")"
            printf '%-52s %s ms (all: %s)\n' "  its CPU time until then (median)" \
                "$(median <"$work/${which}_${figure}_cpu")" \
                "$(tr '\n' ' ' <"$work/${which}_${figure}_cpu")"
        done
    done
    for figure in "${figures[@]}"; do
        case $figure in
            mapped) what="ratios to the map, wall" ;;
            mapped_cpu) what="ratios to the map, CPU" ;;
            painted) what="ratios to first frame, wall" ;;
            painted_cpu) what="ratios to first frame, CPU" ;;
        esac
        kiwa_median=$(median <"$work/kiwa_$figure")
        printf '%-52s %s / %s\n' "$what (Kiwa/bare, Kiwa/same)" \
            "$(ratio "$kiwa_median" "$(median <"$work/bare_$figure")")" \
            "$(ratio "$kiwa_median" "$(median <"$work/same_$figure")")"
    done
fi
if measures rss; then
    printf '%-52s %s\n' "load average after 10x running" "$rss_load"
    printf '%-52s %s KiB\n' "VmRSS at 10x after $((rss_first / 60)) min" "$rss_one"
    printf '%-52s %s KiB (%+d KiB)\n' "VmRSS at 10x after $((rss_last / 60)) min" "$rss_end" \
        $((rss_end - rss_one))
fi
