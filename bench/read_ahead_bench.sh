#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Reading many files several at once: read_ahead_bench's figures (show and export, slow storage,
# warm and cold disk), then exiftool -j over the same files in one process, warm and cold.
# Usage: bench/read_ahead_bench.sh <path to read_ahead_bench> [work folder, default /tmp/qm-read]
# QM_BENCH_FILES (default 1000) and QM_BENCH_RUNS (default 3) set the files and runs.
# Needs ffmpeg and exiftool; cold figures need root (the page cache is dropped).
# Build: cmake -S . -B build-bench -DQM_BENCH=ON -DCMAKE_BUILD_TYPE=Release
#        cmake --build build-bench --target read_ahead_bench quillmark-cli
set -euo pipefail

bench=$(realpath "${1:?path to read_ahead_bench}")
cli=$(dirname "$bench")/../app/cli/quillmark-cli
work=${2:-/tmp/qm-read}
files=${QM_BENCH_FILES:-1000}
mkdir -p "$work/files"
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
drop() { sync; echo 3 > /proc/sys/vm/drop_caches 2> /dev/null; }

echo "== $files small AVI files made by ffmpeg (one file, copied)"
ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=15 -f lavfi -i sine=frequency=440 \
    -t 2 -c:v mpeg4 -c:a pcm_s16le -metadata title=Source -metadata artist=Someone \
    "$work/source.avi"
for i in $(seq 1 "$files"); do cp "$work/source.avi" "$work/files/clip$i.avi"; done

"$bench" "$work/files" "${QM_BENCH_RUNS:-3}"

timed() { # label, command...
    local label=$1 t0 t1
    shift
    t0=$(now)
    "$@" > /dev/null 2>&1
    t1=$(now)
    printf '%-40s %8.3f s per 1,000 files\n' "$label" "$(awk -v e="$(elapsed "$t0" "$t1")" \
        -v n="$files" 'BEGIN { print e * 1000 / n }')"
}
echo "== whole programs, one process each"
if drop; then
    timed "quillmark-cli show --json, cold" "$cli" show --json "$work"/files/*.avi
    drop
    timed "exiftool -j, cold" exiftool -j "$work"/files/*.avi
else
    echo "cold figures left out: the page cache cannot be dropped here (needs root)"
fi
timed "quillmark-cli show --json, warm" "$cli" show --json "$work"/files/*.avi
timed "exiftool -j, warm" exiftool -j "$work"/files/*.avi
