#!/usr/bin/env bash
# Remakes the skin and toggle images in plugin/assets from the generator's
# source, then the editor screenshot in docs/. Commit the changed PNG files.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

build=build/artwork
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFERROWEN_BUILD_ARTWORK_GENERATOR=ON -DFERROWEN_BUILD_TESTS=ON
jobs="$(nproc)"
[ "$jobs" -gt 4 ] && jobs=4

cmake --build "$build" --target FerrowenArtworkGenerator -j "$jobs"
"$build/plugin/assets/generator/FerrowenArtworkGenerator_artefacts/Release/FerrowenArtworkGenerator" plugin/assets

# The screenshot shows the editor with the images just made compiled in.
cmake --build "$build" --target ferrowen_editor_screenshot -j "$jobs"
display_state="$build/screenshot-display"
tests/support/test-display.sh start "$display_state"
trap 'tests/support/test-display.sh stop "$display_state"' EXIT
tests/support/test-display.sh run "$display_state" "$build/tests/editor/ferrowen_editor_screenshot" docs/editor.png
