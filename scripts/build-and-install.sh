#!/usr/bin/env bash
# Builds the VST3 plug-in in Release and installs it where Linux hosts look for it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target FerrowenReverseEffect_VST3 -j "$(nproc)"

bundle="build/release/FerrowenReverseEffect_artefacts/Release/VST3/Ferrowen Reverse Effect.vst3"
destination="${VST3_DIR:-$HOME/.vst3}"
mkdir -p "$destination"
rm -rf "$destination/Ferrowen Reverse Effect.vst3"
cp -R "$bundle" "$destination/"
echo "Installed: $destination/Ferrowen Reverse Effect.vst3"
