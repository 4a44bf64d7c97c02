#!/usr/bin/env bash
# The memory a search's found list costs: the peak resident memory of a file search that fills
# the list, less that of the same walk finding nothing, beside the bytes of the paths found.
#
#   bench/found_memory_bench.sh TREE [FILTER] [RUNS]     (FILTER .lnk, RUNS 11)
#
# BENCH: the found_memory_bench to run (default build/bench/found_memory_bench), so that a build
# of another commit can be measured on the same tree; the bytes of the paths are counted with
# build/bench/walk_bench --print. The two searches run in turns, RUNS times each. How far the
# walk's workers read ahead changes its own peak from run to run by some 30 MB on a large tree,
# so both the smallest and the median peak are given.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:?usage: found_memory_bench.sh TREE [FILTER] [RUNS]}
filter=${2:-.lnk}
runs=${3:-11}
bench=${BENCH:-build/bench/found_memory_bench}
nothing=.aucun-fichier-ainsi  # a dot: the same file walk, and no name holds it

peak_of() { "$bench" "$tree" "$1" | sed -E 's/.*peak ([0-9]+) KiB.*/\1/'; }
found_peaks=() nothing_peaks=()
for _ in $(seq "$runs"); do
  found_peaks+=("$(peak_of "$filter")")
  nothing_peaks+=("$(peak_of "$nothing")")
done

paths=$("$bench" "$tree" "$filter" | sed -E 's/^([0-9]+) paths.*/\1/')
# Every path followed by a newline: the bytes of the paths are what remains without them.
bytes=$(($(build/bench/walk_bench "$tree" "$filter" --print 2>/dev/null | wc -c) - paths))

echo "| peaks of $runs runs | nothing found (KiB) | $paths paths found (KiB) | above the walk alone (MiB) | ratio to the $bytes bytes of the paths |"
echo "|---|---:|---:|---:|---:|"
{
  printf '%s\n' "${nothing_peaks[@]}" | sort -n | tr '\n' ' '
  echo
  printf '%s\n' "${found_peaks[@]}" | sort -n | tr '\n' ' '
  echo
} | awk -v b="$bytes" '
  NR == 1 { n = split($0, base, " ") }
  NR == 2 { split($0, found, " ") }
  END {
    m = int((n + 1) / 2)
    row("smallest", base[1], found[1])
    row("median", base[m], found[m])
  }
  function row(what, nothing, paths,   above) {
    above = (paths - nothing) * 1024
    printf "| %s | %d | %d | %.1f | %.2f |\n", what, nothing, paths, above / 1048576, above / b
  }'
