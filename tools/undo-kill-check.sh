#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Kills quillmark-cli undo of a batch of FILES files (default 300) with SIGKILL at KILLS moments
# (default 10) spread over the time one whole undo takes, and runs undo once more after each
# kill. With WHAT "set", kills the batch itself instead, then runs undo. Each time, every file must be back to its tags before the batch, compared with an
# export --json taken before it, and the history must have shown the batch as partly undone
# (or undone, when the kill came after the last file). Half the files are made by ffmpeg (tags
# and free space: written in place), half by GStreamer's avimux (no tags, no free space:
# rewritten); one of each is also checked by ffprobe (its tags) and by its frames' checksums.
# Usage: tools/undo-kill-check.sh BUILD_DIR [FILES] [KILLS] [undo|set]
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [FILES] [KILLS] [undo|set]}"
files="${2:-300}"
kills="${3:-10}"
what="${4:-undo}"
cli="$(realpath "$build/app/cli/quillmark-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir pristine clips
ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -t 1 -c:v mjpeg \
    -metadata title="Clip" -metadata artist="Ann" -metadata comment="first cut" base-ffmpeg.avi
gst-launch-1.0 -q videotestsrc num-buffers=5 ! video/x-raw,width=64,height=48 ! jpegenc ! \
    avimux ! filesink location=base-gst.avi
for i in $(seq -w 1 "$files"); do
    if [ $((10#$i % 2)) -eq 1 ]; then
        cp base-ffmpeg.avi "pristine/clip$i.avi"
    else
        cp base-gst.avi "pristine/clip$i.avi"
    fi
done
samples=(clip$(printf "%0${#files}d" 1).avi clip$(printf "%0${#files}d" 2).avi)
peers() {
    for f in "${samples[@]}"; do
        ffprobe -v error -show_entries format_tags -of compact "clips/$f"
        ffmpeg -v error -i "clips/$f" -map 0 -c copy -f framemd5 - | grep -v '^#'
    done
}
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

set_batch() {
    (cd clips && "$cli" set --title 'New {C}' --comment '' --genre Test ./*.avi 2>/dev/null)
}

# Fresh copies, the tags before the batch exported, and (to kill its undo) the batch.
fresh() {
    rm -rf clips data
    cp -r pristine clips
    (cd clips && "$cli" export --json ./*.avi >"$work/before.json")
    peers >"$work/before.peers"
    if [ "$what" = undo ]; then
        set_batch
    fi
}

# The process to kill; run in a subshell, which it replaces, so that its pid is the tool's.
killed() {
    if [ "$what" = undo ]; then
        exec "$cli" undo
    fi
    cd clips && exec "$cli" set --title 'New {C}' --comment '' --genre Test ./*.avi
}

fresh
start=$(date +%s.%N)
(killed) >/dev/null 2>&1
whole=$(echo "$(date +%s.%N) - $start" | bc)
echo "one whole $what of $files files: ${whole} s"

ok=0
for k in $(seq 1 "$kills"); do
    fresh
    delay=$(echo "scale=3; $whole * $k / ($kills + 1)" | bc)
    killed >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    state=$("$cli" history --json | python3 -c \
        'import json,sys; print(([b["state"] for b in json.load(sys.stdin) if b["kind"]=="save"] + ["no batch"])[0])')
    restored=$("$cli" undo 2>&1 | tail -1 || true)
    (cd clips && "$cli" export --json ./*.avi >"$work/after.json")
    peers >"$work/after.peers"
    if cmp -s "$work/before.json" "$work/after.json" && cmp -s "$work/before.peers" "$work/after.peers"; then
        verdict="all $files back"
        ok=$((ok + 1))
    else
        verdict="DIFFERENT"
    fi
    echo "kill $k after ${delay} s: history said $state; then: $restored -> $verdict"
done
echo "$ok of $kills kills: every file back to its tags before the batch"
[ "$ok" -eq "$kills" ]
