#!/usr/bin/env bash
# Cross-builds "Ferrowen Reverse Effect.vst3" for 64-bit Windows with Debian's
# MinGW-w64, statically linked so that it needs only Windows system DLLs.
#
#   scripts/build-windows.sh [build folder]        (default build/windows)
#
# The module lands in <build folder>/FerrowenReverseEffect_artefacts/Release/VST3/
# as the bundle "Ferrowen Reverse Effect.vst3" (Contents/x86_64-win/ holds the
# DLL); copy the bundle to "C:\Program Files\Common Files\VST3" on Windows.
# Further arguments go to CMake. The Windows tests run with scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/windows}"
jobs="${JOBS:-$(nproc)}"

scripts/install-dependencies.sh
scripts/build-windows-deps.sh "$build_dir/deps"

cmake -S . -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release \
    "${@:2}"
cmake --build "$build_dir" --target FerrowenReverseEffect_VST3 -j "$jobs"

echo "Built: $build_dir/FerrowenReverseEffect_artefacts/Release/VST3/Ferrowen Reverse Effect.vst3"
