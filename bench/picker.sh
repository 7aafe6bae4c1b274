#!/bin/sh
# How long the host file picker takes to open on a folder of 10,000 files,
# set against `ls -l` of the same folder, the two taking turns so that a
# drifting machine affects both alike. Goal: at most 0.2 times `ls -l`.
#   bench/picker.sh [RUNS] [FILES]   (TEXTPAL_BENCH_BIN names the build's
#   bench-bin folder, where the benchmarks' own programs are)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
bench_bin=${TEXTPAL_BENCH_BIN:-$repo/build/host/bench-bin}
runs=${1:-20}
files=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
(cd "$work/folder" && seq -f 'palette-%05g.vga' 1 "$files" | xargs touch)

picker_us=0
ls_us=0
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$bench_bin/picker_open" "$work/folder" > /dev/null
    middle=$(date +%s%N)
    ls -l "$work/folder" > /dev/null
    end=$(date +%s%N)
    picker_us=$((picker_us + (middle - start) / 1000))
    ls_us=$((ls_us + (end - middle) / 1000))
    i=$((i + 1))
done
awk -v r="$runs" -v p="$picker_us" -v l="$ls_us" -v n="$files" 'BEGIN {
    printf "picker on %d files: %.2f ms per opening\n", n, p / r / 1000
    printf "ls -l:               %.2f ms per run\n", l / r / 1000
    printf "ratio:               %.2f (goal: at most 0.20)\n", p / l
}'
