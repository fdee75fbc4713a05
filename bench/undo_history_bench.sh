#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Time and peak memory of quillmark-cli history, undo --dry-run and import --dry-run at scale:
# the journals of five batches of 20,000 files each (QM_HISTORY_BENCH_FILES and
# QM_HISTORY_BENCH_BATCHES set other counts), and a table of as many rows naming one file.
# Usage: bench/undo_history_bench.sh BUILD_DIR   (a build with -DQM_BENCH=ON; Release for figures)
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR}"
cli="$(realpath "$build/app/cli/quillmark-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/undo_history_fixture" "$work"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
echo "$(ls "$work/files" | wc -l) files; journals: $(du -sh "$work/data/Quillmark/journal" | cut -f1)"
measure() {
    local name="$1"
    shift
    # Warm the page cache once, then three runs: the best wall time and the largest peak memory.
    "$@" >/dev/null 2>&1 || true
    local best="" peak=0
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        read -r seconds kib < <(tail -1 "$work/time")
        if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best="$seconds"; fi
        if [ "$kib" -gt "$peak" ]; then peak="$kib"; fi
    done
    printf '%-28s %6s s  %6d MB peak\n' "$name" "$best" $((peak / 1024))
}
measure "history" "$cli" history
measure "history --json" "$cli" history --json
measure "undo --dry-run" "$cli" undo --dry-run
measure "undo --dry-run --json" "$cli" undo --dry-run --json
cd "$work"
measure "import --dry-run (one file)" "$cli" import --dry-run one-file.csv
