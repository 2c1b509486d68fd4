#!/usr/bin/env bash
# Runs a test program with a private X display of its own (Xvfb), so the editor
# tests can open real windows on a headless machine and run in parallel
# without sharing a screen. Listing the tests needs no display.
set -euo pipefail

for argument in "$@"; do
    [ "$argument" = "--gtest_list_tests" ] && exec "$@"
done

display_file="$(mktemp)"
# Xvfb picks a free display number itself and writes it once it is ready.
# -noreset keeps the atoms made below when their client disconnects.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT

for _ in $(seq 200); do
    [ "$(wc -l < "$display_file")" -ge 1 ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb failed to start" >&2; exit 1; }
    sleep 0.05
done

display="$(head -n 1 "$display_file")"
[ -n "$display" ] || { echo "Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$display"

# A desktop's window manager creates these atoms; JUCE's X11 windows use them
# without checking, and a bare X server without them fails with BadAtom.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_STATE WM_CHANGE_STATE \
            _NET_WM_PING _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL; do
    xprop -root -f _FERROWEN_TEST_ATOM 32a -set _FERROWEN_TEST_ATOM "$atom"
done
xprop -root -remove _FERROWEN_TEST_ATOM

"$@"
