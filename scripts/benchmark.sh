#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: Google Benchmark's own output,
# then a summary table against the memcpy and filter floors. Arguments go to
# Google Benchmark and override the defaults below, for example
#   scripts/benchmark.sh --benchmark_filter='processBlock/rate:48000'
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-dependencies.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DFERROWEN_BUILD_TESTS=ON -DFERROWEN_BUILD_BENCHMARKS=ON
cmake --build build/release --target ferrowen_benchmarks -j "$(nproc)"

# Five short repetitions per case; the summary takes the fastest of them.
exec build/release/bench/ferrowen_benchmarks \
    --benchmark_repetitions=5 \
    --benchmark_min_time=0.1 \
    --benchmark_display_aggregates_only=true \
    "$@"
