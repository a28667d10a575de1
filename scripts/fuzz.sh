#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build/fuzz/ and runs each for a while.
#   ./scripts/fuzz.sh [target...] [--seconds N] [--jobs N] [--no-build]
# Targets are the names of fuzz/*.cpp (all when none is given). Each runs N seconds (default 600) on
# --jobs worker processes (default: every core), with a 2 s time-out per input and a 1 GiB memory limit,
# starting from fuzz/corpus/<target>/ and fuzz/regressions/<target>/, with fuzz/dicts/<target>.dict when
# there. The corpus it grows stays in build/fuzz/corpus/<target>/, failing inputs land in
# build/fuzz/artifacts/<target>/. One line per target: executions, coverage at the start and at the end,
# and the result. Exits non-zero when any target failed.
# --no-build runs what build/fuzz/ holds (several runs of this script side by side share one build).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
jobs=$(nproc)
targets=()
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --no-build) build=0; shift ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

build_dir=build/fuzz
if [ "$build" -eq 1 ]; then
    ./scripts/setup.sh
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DTARNESK_FUZZ=ON -DTARNESK_TESTS=OFF -DTARNESK_BENCH=OFF >/dev/null
    build_targets=()
    for target in "${targets[@]}"; do build_targets+=("fuzz_$target"); done
    cmake --build "$build_dir" -j "${JOBS:-$(nproc)}" --target "${build_targets[@]}"
fi

failed=0
for target in "${targets[@]}"; do
    corpus="$build_dir/corpus/$target"
    artifacts="$build_dir/artifacts/$target/"
    log="$build_dir/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    seeds=("fuzz/corpus/$target")
    [ -d "fuzz/regressions/$target" ] && seeds+=("fuzz/regressions/$target")
    options=()
    [ -f "fuzz/dicts/$target.dict" ] && options+=("-dict=fuzz/dicts/$target.dict")
    # Room for mutations of the largest seed (database and archive seeds pass libFuzzer's default of 4096);
    # regressions may be far larger and are only replayed.
    largest=$(find "fuzz/corpus/$target" -type f -printf '%s\n' | sort -n | tail -1)
    options+=("-max_len=$(( ${largest:-0} * 2 > 4096 ? ${largest:-0} * 2 : 4096 ))")
    status=0
    # Time-outs and out-of-memory inputs end the run like crashes: each is a fault to mend.
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build_dir/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" \
        -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
        -max_total_time="$seconds" -timeout=2 -rss_limit_mb=1024 -malloc_limit_mb=1024 \
        -artifact_prefix="$artifacts" -print_final_stats=1 -print_funcs=0 "${options[@]}" >"$log" 2>&1 || status=$?
    # Fork mode prints "#<execs>: cov: <edges> ft: <features> corp: ..." as it goes.
    first=$(grep -m1 -oE '#[0-9]+: cov: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    last=$(grep -oE '#[0-9]+: cov: [0-9]+' "$log" | tail -1 || true)
    execs=$(echo "$last" | grep -oE '^#[0-9]+' | tr -d '#' || echo 0)
    cov=$(echo "$last" | grep -oE '[0-9]+$' || echo 0)
    if [ "$status" -eq 0 ]; then
        result=ok
    else
        failed=1
        kind=$(grep -m1 -oE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)[^(]*|runtime error: .*|ALARM: .*|out-of-memory.*' "$log" || echo "exit $status")
        result="FAILED ($kind; inputs in $artifacts, log $log)"
    fi
    printf '%-16s execs %10s  cov %6s (seeds %6s)  %s\n' "$target" "${execs:-0}" "${cov:-0}" "${first:-0}" "$result"
done
exit "$failed"
