#!/usr/bin/env bash
# What Kiwa with the virtual brick costs on a pupil's desktop, measured, never asserted: on a
# private 1920x1080 Xvfb display under openbox it prints a table of
#   CPU of the kiwa process (utime+stime from /proc, in % of one core) with nothing moving,
#   the same with the obstacle program running at 1x,
#   start to first visible window, in wall time and in the process's CPU time until then, against
#   a bare Qt window and against the same widgets as Kiwa's main window in plain Qt (medians of N
#   starts, taking turns),
#   VmRSS after 1 minute and after 10 minutes at 10x with a program running.
# Usage: bench/desktop_load.sh [--quick] [--build DIR] [--display :N] [--starts N]
#                              [--only cpu|start|rss]
#   --quick  10 s CPU windows and RSS after 1 and 2 minutes, to try it out
#   --only   measures one part of the table
set -euo pipefail

build=build
display=:87
starts=10
only=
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
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done
kiwa=$(realpath "$build/bin/kiwa")
bare=$(realpath "$build/bin/bench_bare_window")
same=$(realpath "$build/bin/bench_same_widgets")
[ -x "$kiwa" ] && [ -x "$bare" ] && [ -x "$same" ] ||
    { echo "build kiwa kiwa_vbrick bench_bare_window bench_same_widgets first" >&2; exit 2; }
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
# CPU time of a process's living threads in ms, from the scheduler's nanoseconds: a start's own
# work, which the other programs on a busy machine stretch in wall time but hardly change.
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns / 1e6}'; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Polls until a window with this exact title is visible, and answers its id.
wait_visible() {
    local id
    for _ in $(seq 4000); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
    done
    echo "no visible window '$1'" >&2
    return 1
}

kiwa_pid=
kiwa_window=
start_kiwa() {
    rm -f "$work/journal"
    KIWA_BRICK_JOURNAL=$work/journal "$kiwa" 2>>"$work/stderr" &
    kiwa_pid=$!
    pids+=("$kiwa_pid")
    kiwa_window=$(wait_visible Kiwa)
    wait_visible 'Virtueller Baustein' >/dev/null
    xdotool windowactivate --sync "$kiwa_window"
}
stop_kiwa() {
    kill "$kiwa_pid" 2>/dev/null || true
    wait "$kiwa_pid" 2>/dev/null || true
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
    running=$(cpu_percent "$kiwa_pid" "$window" keep)
    starts_of_program=$(grep -c ' task run ' "$work/journal")
    cpu_load=$(load)
    stop_kiwa
fi

# (c)
if measures start; then
    for which in kiwa bare same; do : >"$work/${which}_ms" && : >"$work/${which}_cpu"; done
    for _ in $(seq "$starts"); do
        for which in kiwa bare same; do
            case $which in
                kiwa) program=$kiwa title=Kiwa ;;
                bare) program=$bare title='Bare Qt' ;;
                same) program=$same title='Same widgets' ;;
            esac
            start=$(now_ms)
            "$program" 2>/dev/null &
            pid=$!
            pids+=("$pid")
            wait_visible "$title" >/dev/null
            echo $(($(now_ms) - start)) >>"$work/${which}_ms"
            cpu_ms "$pid" >>"$work/${which}_cpu"
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            sleep 0.5
        done
    done
    kiwa_start=$(median <"$work/kiwa_ms")
    bare_start=$(median <"$work/bare_ms")
    same_start=$(median <"$work/same_ms")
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
    stop_kiwa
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
            kiwa) name=Kiwa median=$kiwa_start ;;
            bare) name='bare Qt' median=$bare_start ;;
            same) name='same widgets in Qt' median=$same_start ;;
        esac
        printf '%-52s %s ms (all: %s)\n' "start to visible window, $name (median of $starts)" \
            "$median" "$(tr '\n' ' ' <"$work/${which}_ms")"
        printf '%-52s %s ms (all: %s)\n' "  its CPU time until then (median)" \
            "$(median <"$work/${which}_cpu")" "$(tr '\n' ' ' <"$work/${which}_cpu")"
    done
    printf '%-52s %s\n' "ratio Kiwa / bare" "$(ratio "$kiwa_start" "$bare_start")"
    printf '%-52s %s\n' "ratio Kiwa / same widgets" "$(ratio "$kiwa_start" "$same_start")"
    printf '%-52s %s / %s\n' "ratios of CPU time, Kiwa / bare / same widgets" \
        "$(ratio "$(median <"$work/kiwa_cpu")" "$(median <"$work/bare_cpu")")" \
        "$(ratio "$(median <"$work/kiwa_cpu")" "$(median <"$work/same_cpu")")"
fi
if measures rss; then
    printf '%-52s %s\n' "load average after 10x running" "$rss_load"
    printf '%-52s %s KiB\n' "VmRSS at 10x after $((rss_first / 60)) min" "$rss_one"
    printf '%-52s %s KiB (%+d KiB)\n' "VmRSS at 10x after $((rss_last / 60)) min" "$rss_end" \
        $((rss_end - rss_one))
fi
