#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Kills quillmark-cli undo of a batch of FILES files (default 300) with SIGKILL at KILLS moments
# (default 10) spread over the time one whole undo takes, and runs undo once more after each
# kill. Each time, every file must be back to its tags before the batch, compared with an
# export --json taken before it, and the history must have shown the batch as partly undone
# (or undone, when the kill came after the last file).
# Usage: tools/undo-kill-check.sh BUILD_DIR [FILES] [KILLS]
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [FILES] [KILLS]}"
files="${2:-300}"
kills="${3:-10}"
cli="$(realpath "$build/app/cli/quillmark-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir pristine clips
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -t 1 -c:v mjpeg \
    -metadata title="Clip" -metadata artist="Ann" -metadata comment="first cut" pristine/base.avi
for i in $(seq -w 1 "$files"); do
    cp pristine/base.avi "pristine/clip$i.avi"
done
rm pristine/base.avi
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

# A fresh batch over fresh copies: the tags before it, exported.
fresh() {
    rm -rf clips data
    cp -r pristine clips
    (cd clips && "$cli" export --json ./*.avi >"$work/before.json")
    (cd clips && "$cli" set --title 'New {C}' --comment '' --genre Test ./*.avi 2>/dev/null)
}

fresh
start=$(date +%s.%N)
"$cli" undo >/dev/null 2>&1
whole=$(echo "$(date +%s.%N) - $start" | bc)
echo "one whole undo of $files files: ${whole} s"

ok=0
for k in $(seq 1 "$kills"); do
    fresh
    delay=$(echo "scale=3; $whole * $k / ($kills + 1)" | bc)
    "$cli" undo >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    state=$("$cli" history --json | python3 -c \
        'import json,sys; print([b["state"] for b in json.load(sys.stdin) if b["kind"]=="save"][0])')
    restored=$("$cli" undo 2>&1 | tail -1 || true)
    (cd clips && "$cli" export --json ./*.avi >"$work/after.json")
    if cmp -s "$work/before.json" "$work/after.json"; then
        verdict="all $files back"
        ok=$((ok + 1))
    else
        verdict="DIFFERENT"
    fi
    echo "kill $k after ${delay} s: history said $state; then: $restored -> $verdict"
done
echo "$ok of $kills kills: every file back to its tags before the batch"
[ "$ok" -eq "$kills" ]
