#!/usr/bin/env bash
# Builds the plain Release build in build/release (the one `test.sh --release` uses) and starts the desktop
# program with the arguments given, from the directory it was called in, so relative paths mean what they say:
#
#   ./scripts/run.sh                                    a window with the classic game
#   ./scripts/run.sh --headless --touches drag.txt --screenshot out.png
#   ./scripts/run.sh --help                             every option
#
# BUILD_DIR and JOBS override the defaults. The build's output goes to standard error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/setup.sh" >&2

jobs=${JOBS:-$(nproc)}
build_dir=${BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTARNESK_SANITIZE=OFF -DTARNESK_TESTS=ON \
    -DTARNESK_BENCH=ON >&2
cmake --build "$build_dir" -j "$jobs" --target tarnesk_desktop >&2
exec "$build_dir/tarnesk_desktop" "$@"
