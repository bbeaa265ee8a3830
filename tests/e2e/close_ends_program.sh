#!/usr/bin/env bash
# Closing Kiwa's window while a brick program drives ends the whole program: within 2 s, exit
# status 0, one LinkClose, the brick window gone and the program halted. The window manager's
# close, SIGTERM, SIGHUP and SIGINT (Ctrl+C) all take this way.
# Usage: close_ends_program.sh <kiwa program> wm|term|hup|int
source "$(dirname "$0")/desktop_session.sh"
how=$2
start_kiwa "$1"
unlock
click_at 240 198  # "QUADRAT"
wait_for_calls 12
click_at 348 220  # "START"
for _ in $(seq 40); do
    grep -q ' task run ' "$work/journal" && break
    sleep 0.05
done
grep -q ' task run ' "$work/journal" || fail "the program did not start"

case "$how" in
    wm) wmctrl -c Kiwa ;;
    term) kill -TERM "$kiwa_pid" ;;
    hup) kill -HUP "$kiwa_pid" ;;
    int) kill -INT "$kiwa_pid" ;;
esac
for _ in $(seq 40); do
    kill -0 "$kiwa_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$kiwa_pid" 2>/dev/null && fail "Kiwa still runs 2 s after the close ($how)"
status=0
wait "$kiwa_pid" || status=$?
kiwa_pid=

[ "$status" -eq 0 ] || fail "exit status $status after the close ($how), expected 0"
closes=$(journal_calls | grep -c '^LinkClose()$' || true)
[ "$closes" -eq 1 ] || fail "$closes LinkClose calls, expected 1"
tail -n 2 "$work/journal" | grep -q ' task halt ' || fail "the running program was not halted"
! xdotool search --name '^Virtueller Baustein$' >/dev/null || fail "the brick window is left"
echo "PASS ($how): status 0, one LinkClose, the program halted, no window left"
