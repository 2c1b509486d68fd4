#!/usr/bin/env bash
# Builds every test configuration once and runs all tests through ctest.
# Exits non-zero if any build or test fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh || exit 1

jobs="$(nproc)"
status=0
summary=()

# run_suite NAME BUILD_DIR TARGET CMAKE_ARGS...: configures, builds TARGET ("all"
# for everything) and runs the tests of that build directory.
run_suite() {
    local name="$1" dir="$2" target="$3"; shift 3
    echo "=== $name ==="
    if ! cmake -S . -B "$dir" "$@" || ! cmake --build "$dir" --target "$target" -j "$jobs"; then
        echo "$name: build failed"
        status=1
        summary+=("$name: build failed")
        return
    fi
    local log
    log="$(mktemp)"
    (cd "$dir" && ctest --output-on-failure -j "$jobs") | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    summary+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
    grep -oE '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 | awk '{print $1, $6}' >> "$counts"
    rm -f "$log"
}

counts="$(mktemp)"

run_suite "release" build/release all -DCMAKE_BUILD_TYPE=Release -DFERROWEN_BUILD_TESTS=ON -DFERROWEN_BUILD_BENCHMARKS=ON
run_suite "thread-sanitizer" build/tsan ferrowen_stress_tests \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWEN_BUILD_TESTS=ON -DFERROWEN_SANITIZER=thread
run_suite "address-sanitizer" build/asan ferrowen_saved_state_tests \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWEN_BUILD_TESTS=ON -DFERROWEN_SANITIZER=address -DFERROWEN_BUILD_PLUGIN=OFF

# 64-bit Windows, cross-built; its tests run under Wine and compare its audio
# with the Linux module of the release build above.
if scripts/build-windows-deps.sh build/windows/deps; then
    run_suite "windows" build/windows all -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake -DCMAKE_BUILD_TYPE=Release \
        -DFERROWEN_BUILD_TESTS=ON -DFERROWEN_NATIVE_BUILD_DIR="$PWD/build/release"
else
    status=1
    summary+=("windows: libpng/libjpeg cross-build failed")
fi

echo
printf '%s\n' "${summary[@]}"
awk '{failed += $1; total += $2} END {printf "%d passed, %d failed\n", total - failed, failed}' "$counts"
rm -f "$counts"
exit $status
