#!/usr/bin/env bash
# Runs a Windows program of the test build under Wine: headless, silent and
# without prompts, in a Wine prefix of the build's own, made on first use.
#
#   run-under-wine.sh <wine prefix folder> <program.exe> [arguments...]
#
# Wine's null graphics driver gives real windows without any display, so the
# editor opens without an X server.
set -euo pipefail

export WINEPREFIX="$1"
shift
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers, and no debugger window for a crashing test:
# it just ends with an error.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$WINEPREFIX")"

# ctest runs tests in parallel: one of them makes the prefix, the others wait.
(
    flock 9
    if [ ! -f "$WINEPREFIX/.ferrowen-prefix-ready" ]; then
        log="$WINEPREFIX.setup.log"
        wine wineboot --init > "$log" 2>&1
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >> "$log" 2>&1
        # Direct3D without OpenGL: JUCE's editor asks DXGI for the displays,
        # and DXGI needs a renderer that works without a GPU or X server.
        wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d no3d /f >> "$log" 2>&1
        wineserver -w
        touch "$WINEPREFIX/.ferrowen-prefix-ready"
    fi
) 9> "$WINEPREFIX.lock"

# One wineserver serves the whole test run and ends 15 s after its last
# program; a cold start costs seconds per test. Wine's background services
# start with the first program and keep its output open until the server
# ends, so start them here, away from the output ctest waits on.
wineserver -p15 < /dev/null > /dev/null 2>&1 || true
wine wineboot < /dev/null > /dev/null 2>&1

exec wine "$@"
