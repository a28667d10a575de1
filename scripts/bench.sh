#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${BUILD_DIR:-build/bench}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTARNESK_TESTS=OFF -DTARNESK_BENCH=ON
cmake --build "$build_dir" -j "$(nproc)"
for bench in "$build_dir"/bench/bench_*; do
    [ -x "$bench" ] && "$bench" "$@"
done
