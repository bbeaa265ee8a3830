#!/usr/bin/env bash
# Kiwa places its windows, which only X11 lets a program do: on a Wayland desktop that runs
# XWayland it runs on X (Qt's xcb plugin), unless the user chose a platform, by QT_QPA_PLATFORM or
# by -platform, whose choice stands. Without an X server, with DISPLAY unset or naming a display
# no server runs, it runs on Wayland itself and says nothing about it.
# Usage: wayland_picks_xwayland.sh <kiwa program> xwayland|native
source "$(dirname "$0")/wayland_session.sh"
program=$1
mode=$2
start_session 1366x768 "$mode"

# Starts Kiwa, checks the plugin it loaded and the kind of window sway made for it, closes it.
expect_platform() {
    local expected=$1 shell
    shift
    start_kiwa "$program" "$@"
    local loaded
    loaded=$(platform_plugin "$kiwa_pid")
    [ "$loaded" = "$expected" ] ||
        fail "Kiwa loaded '$(tr '\n' ' ' <<<"$loaded")', expected $expected (${kiwa_env[*]-} $*)"
    case "$expected" in
        xcb) shell=xwayland ;;
        wayland) shell=xdg_shell ;;
    esac
    for title in Kiwa 'Virtueller Baustein'; do
        read -r seen _ <<<"$(window "$title")"
        [ "$seen" = "$shell" ] || fail "sway shows $title as a $seen window, expected $shell"
    done
    close_kiwa
    [ "$kiwa_status" -eq 0 ] || fail "exit status $kiwa_status after the close, expected 0"
}

if [ "$mode" = xwayland ]; then
    kiwa_env=()
    expect_platform xcb
    kiwa_env=(QT_QPA_PLATFORM=wayland)
    expect_platform wayland
    kiwa_env=()
    expect_platform wayland -platform wayland
    echo "PASS: with XWayland Kiwa runs on xcb; QT_QPA_PLATFORM=wayland and -platform wayland" \
        "keep it on Wayland"
else
    # Far above the displays xvfb-run -a hands out from 99 on to the tests beside this one.
    unused=5000
    while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do
        unused=$((unused + 1))
    done
    for display in '' ":$unused"; do
        kiwa_env=(${display:+DISPLAY=$display})
        expect_platform wayland
        [ ! -s "$work/stderr" ] ||
            fail "Kiwa on Wayland (DISPLAY='$display') printed: $(head -c 2000 "$work/stderr")"
    done
    echo "PASS: without an X server Kiwa runs on Wayland, with DISPLAY unset or unreachable," \
        "and prints nothing"
fi
