#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# one of them for a given time, on one core, at low priority.
# Usage: scripts/fuzz.sh TARGET SECONDS     TARGET: one of `scripts/fuzz.sh --list`
#
# Seeds: fuzz/corpus/TARGET, every earlier finding in tests/data/regress/TARGET, and for the
# AVI targets every .avi under tests/data. New inputs the fuzzer keeps go to
# build-fuzz/corpus/TARGET (not committed). A crash or a failed check ends the run with a
# non-zero status and names the input; copy it to tests/data/regress/TARGET/ with a name that
# says what it breaks, so the regression test runs it from then on.
# Each run appends "date target seconds executions result" to build-fuzz/fuzz-runs.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${QM_FUZZ_BUILD:-build-fuzz}"
targets=()
for f in fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$f" _fuzz.cpp)")
done

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${targets[@]}"
    exit 0
fi
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 TARGET SECONDS   (targets: ${targets[*]})" >&2
    exit 2
fi
target="$1"
seconds="$2"
if [ ! -f "fuzz/${target}_fuzz.cpp" ]; then
    echo "unknown fuzz target: $target (targets: ${targets[*]})" >&2
    exit 2
fi

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_SANITIZE=ON -DQM_TESTS=OFF >/dev/null
fi
nice -n 10 cmake --build "$build" -j 2 --target "fuzz_$target" >/dev/null

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
seeds=()
for dir in "fuzz/corpus/$target" "tests/data/regress/$target"; do
    if [ -d "$dir" ]; then
        seeds+=("$dir")
    fi
done
case "$target" in
    chunk_map | info_list | write_reread)
        # The AVI fixtures go in as one more seed folder.
        fixtures="$build/seeds/avi"
        rm -rf "$fixtures"
        mkdir -p "$fixtures"
        find tests/data -name '*.avi' -not -path '*/regress/*' -size -1M \
            -exec cp -t "$fixtures" {} + 2>/dev/null || true
        seeds+=("$fixtures")
        ;;
esac
options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536
         -print_final_stats=1 -artifact_prefix="$artifacts/")
if [ -f "fuzz/$target.dict" ]; then
    options+=(-dict="fuzz/$target.dict")
fi

log="$build/fuzz-$target.log"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    nice -n 10 "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "${seeds[@]}" \
    >"$log" 2>&1 || status=$?

executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
result=ok
if [ "$status" -ne 0 ]; then
    result=FAILED
fi
printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$target" "$seconds" "${executions:-?}" \
    "$result" >>"$build/fuzz-runs.tsv"
echo "fuzz $target: ${seconds}s, ${executions:-?} executions, corpus $(ls "$corpus" | wc -l) files: $result"
if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" >&2 || tail -40 "$log" >&2
    echo "full log: $log" >&2
    exit 1
fi
