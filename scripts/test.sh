#!/usr/bin/env bash
# Setup, configure, build (benchmarks too, so they keep compiling), run every test in parallel.
#
#   ./scripts/test.sh              Debug with AddressSanitizer and UndefinedBehaviorSanitizer, in build/test
#   ./scripts/test.sh --release    plain Release without sanitizers, in build/release: a test that only
#                                  passes under the sanitizers (or only without them) shows here
#
# Other arguments go to ctest (for example -R NodeTest). BUILD_DIR and JOBS override the defaults.
# Before building, the layer check runs, and the format check when clang-format is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=debug
ctest_args=()
for arg in "$@"; do
    case "$arg" in
        --release) mode=release ;;
        *) ctest_args+=("$arg") ;;
    esac
done

./scripts/setup.sh

./scripts/check-layers.sh

if command -v clang-format >/dev/null 2>&1; then
    ./scripts/format.sh --check
else
    echo "test: clang-format is not installed; skipping the format check" >&2
fi

jobs=${JOBS:-$(nproc)}
if [ "$mode" = release ]; then
    build_dir=${BUILD_DIR:-build/release}
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTARNESK_SANITIZE=OFF -DTARNESK_TESTS=ON -DTARNESK_BENCH=ON
else
    build_dir=${BUILD_DIR:-build/test}
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DTARNESK_SANITIZE=ON -DTARNESK_TESTS=ON -DTARNESK_BENCH=ON
fi
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --timeout 300 ${ctest_args[@]+"${ctest_args[@]}"}
