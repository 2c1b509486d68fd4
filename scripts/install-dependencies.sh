#!/usr/bin/env bash
# Installs what building and testing need on Debian 12. Safe to run again.
# The editor tests run under Xvfb (xvfb, x11-utils); the fonts are those that
# the artwork generator draws the skin's texts with (scripts/make-artwork.sh).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    juce-modules-source
    libgtest-dev libbenchmark-dev
    xvfb xauth x11-utils
    fonts-lato fonts-ebgaramond
    # 64-bit Windows cross build (scripts/build-windows.sh) and its tests under Wine
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev dpkg-dev googletest
    wine wine64 python3 python3-pefile
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
