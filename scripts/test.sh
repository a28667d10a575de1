#!/usr/bin/env bash
# Setup, configure a Debug build with the sanitizers, build (benchmarks too, so they keep compiling),
# run every test in parallel.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DTARNESK_SANITIZE=ON -DTARNESK_TESTS=ON -DTARNESK_BENCH=ON
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 300 "$@"
