# The checks the runner's case scripts share; each script sets $runner and works in a folder of
# its own. Sourced, not run.

# Moves into a folder of the script's own, $work, removed when the script ends.
work_in_own_folder() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs the runner, keeping its output in out (or in $to) and err, and checks its exit status.
expect_status() {
    local expected=$1 status=0
    shift
    "$runner" "$@" >"${to:-out}" 2>err || status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, expected $expected: $* ($(cat err))"
}
# Fails unless out holds every text given.
expect_out() {
    local text
    for text in "$@"; do
        grep -qF -- "$text" out || fail "the output lacks \"$text\": $(tail -n 12 out)"
    done
}
# Fails unless err holds every text given.
expect_err() {
    local text
    for text in "$@"; do
        grep -qF -- "$text" err || fail "the message lacks \"$text\": $(cat err)"
    done
}
