#!/usr/bin/env bash
# The private X display (Xvfb) that the tests which open real windows share
# within one ctest run: ctest starts it once before the first of them and stops
# it after the last (a test fixture, cmake/Tests.cmake).
#
#   test-display.sh start <state file>
#   test-display.sh stop <state file>
#   test-display.sh run <state file> <program> [arguments...]
set -euo pipefail

command="$1"
state_file="$2"
shift 2

case "$command" in
start)
    rm -f "$state_file"
    display_file="$state_file.number"
    : > "$display_file"

    # Xvfb picks a free display number itself and writes it once it is ready.
    # -noreset keeps the atoms made below when their client disconnects. No
    # output of its own reaches ctest, which would otherwise wait for it.
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp \
        3>"$display_file" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!

    for _ in $(seq 200); do
        [ -s "$display_file" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb failed to start" >&2; exit 1; }
        sleep 0.05
    done

    display="$(head -n 1 "$display_file")"
    rm -f "$display_file"
    [ -n "$display" ] || { kill "$xvfb_pid"; echo "Xvfb did not report a display" >&2; exit 1; }

    # A desktop's window manager creates these atoms; JUCE's X11 windows use them
    # without checking, and a bare X server without them fails with BadAtom.
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_STATE WM_CHANGE_STATE \
                _NET_WM_PING _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL; do
        DISPLAY=":$display" xprop -root -f _FERROWEN_TEST_ATOM 32a -set _FERROWEN_TEST_ATOM "$atom"
    done
    DISPLAY=":$display" xprop -root -remove _FERROWEN_TEST_ATOM

    # Should ctest itself go away before it runs the stop step, the display goes too.
    ctest_pid=$PPID
    ( while kill -0 "$ctest_pid" 2>/dev/null && kill -0 "$xvfb_pid" 2>/dev/null; do sleep 1; done
      kill "$xvfb_pid" 2>/dev/null ) </dev/null >/dev/null 2>&1 &

    printf 'display=:%s\nxvfb_pid=%s\nwatcher_pid=%s\n' "$display" "$xvfb_pid" "$!" > "$state_file"
    echo "X display :$display (Xvfb process $xvfb_pid)"
    ;;

stop)
    [ -f "$state_file" ] || exit 0
    xvfb_pid="$(sed -n 's/^xvfb_pid=//p' "$state_file")"
    watcher_pid="$(sed -n 's/^watcher_pid=//p' "$state_file")"
    rm -f "$state_file"
    kill "$watcher_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    ;;

run)
    # Listing a test program's tests needs no display (ctest does it before
    # the display starts).
    for argument in "$@"; do
        [ "$argument" = "--gtest_list_tests" ] && exec "$@"
    done

    [ -f "$state_file" ] || { echo "No test display: ctest starts it for the tests that need it" >&2; exit 1; }
    DISPLAY="$(sed -n 's/^display=//p' "$state_file")"
    export DISPLAY
    exec "$@"
    ;;

*)
    echo "usage: $0 start|stop|run <state file> [program arguments...]" >&2
    exit 2
    ;;
esac
