#!/usr/bin/env bash
# Formats every C++ file the project tracks with its .clang-format, or with --check lists the files
# that differ and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is not installed" >&2
    exit 2
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')

if [ "${1:-}" = "--check" ]; then
    bad=()
    for f in "${files[@]}"; do
        [ -f "$f" ] || continue
        clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
    done
    if [ ${#bad[@]} -ne 0 ]; then
        echo "format: these files differ from .clang-format (run ./scripts/format.sh):" >&2
        printf '  %s\n' "${bad[@]}" >&2
        exit 1
    fi
    exit 0
fi

for f in "${files[@]}"; do
    [ -f "$f" ] && clang-format --style=file -i "$f"
done
