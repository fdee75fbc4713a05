#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Bluefern
#
# Tag store figures, side by side with other tools, on files made here by ffmpeg.
# Usage: bench/tagstore_bench.sh <path to tagstore_bench> [work folder, default /tmp/qm-bench]
# Needs ffmpeg/ffprobe and exiftool. Makes about 2.4 GB of files and deletes them at the end.
# Build: cmake -S . -B build-bench -DQM_BENCH=ON -DCMAKE_BUILD_TYPE=Release
#        cmake --build build-bench --target tagstore_bench
set -euo pipefail

bench=$(realpath "${1:?path to tagstore_bench}")
work=${2:-/tmp/qm-bench}
files=${QM_BENCH_FILES:-1000}
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }
calc() { awk "BEGIN { print $1 }"; }

echo "== Reading: $files small AVI files made by ffmpeg"
ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=15 -f lavfi -i sine=frequency=440 \
    -t 2 -c:v mpeg4 -c:a pcm_s16le -metadata title=Source "$work/source.avi"
mkdir -p "$work/small"
seq 1 "$files" | xargs -P 2 -I{} ffmpeg -v error -y -i "$work/source.avi" -map 0 -c copy \
    -metadata title="Clip {}" -metadata artist="Author {}" -metadata copyright="© {}" \
    -metadata comment="Comment {}" -metadata genre="Genre" "$work/small/clip{}.avi"
cat "$work"/small/*.avi > /dev/null # the same warm page cache for both readers

"$bench" read "$work/small" 5
t0=$(now)
exiftool -fast -q -s3 -Title -Artist -Copyright -Comment -Subject -Genre "$work/small" > /dev/null
t1=$(now)
exif=$(elapsed "$t0" "$t1")
printf 'exiftool -fast, once        %.3f s = %.0f files/s\n' "$exif" "$(calc "$files / $exif")"
t0=$(now)
exiftool -q -j "$work"/small/*.avi > /dev/null
t1=$(now)
exifj=$(elapsed "$t0" "$t1")
printf 'exiftool -j, once           %.3f s = %.0f files/s\n' "$exifj" "$(calc "$files / $exifj")"
ours=$("$bench" read "$work/small" 5 | sed -n 's/^six tags.*= \([0-9]*\) files\/s (.*/\1/p')
printf 'ratio ours / exiftool       %.0f x (-fast, six tags), %.0f x (-j)\n' \
    "$(calc "$ours / ($files / $exif)")" "$(calc "$ours / ($files / $exifj)")"
rm -rf "$work/small"

write_figures() { # file, label
    local file=$1 label=$2
    echo "== Writing six tags into $label ($(du -h "$file" | cut -f1), $(stat -c %s "$file") bytes)"
    local before after
    before=$(ffmpeg -v error -i "$file" -map 0 -c copy -f framemd5 - | md5sum)
    "$bench" write "$file" 7
    "$bench" rewrite "$file"
    after=$(ffmpeg -v error -i "$file" -map 0 -c copy -f framemd5 - | md5sum)
    [ "$before" = "$after" ] && echo "packets unchanged           yes" || echo "packets unchanged           NO"
    local t0 t1
    t0=$(now)
    ffmpeg -v error -y -i "$file" -map 0 -c copy -metadata title="T" -metadata artist="A" \
        -metadata copyright="C" -metadata comment="M" -metadata subject="S" -metadata genre="G" \
        "$work/ffmpeg-out.avi"
    t1=$(now)
    printf 'ffmpeg -c copy -metadata    %.2f s\n' "$(elapsed "$t0" "$t1")"
    rm -f "$work/ffmpeg-out.avi"
}

ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=25 -t 6 -c:v rawvideo -pix_fmt yuv420p \
    -metadata title=Big "$work/big200.avi"
write_figures "$work/big200.avi" "an AVI of about 200 MiB"
rm -f "$work/big200.avi"

ffmpeg -v error -y -f lavfi -i testsrc=size=1280x720:rate=25 -t 62 -c:v rawvideo -pix_fmt yuv420p \
    -metadata title=Huge "$work/big2g.avi"
write_figures "$work/big2g.avi" "an extended AVI of about 2 GiB"
