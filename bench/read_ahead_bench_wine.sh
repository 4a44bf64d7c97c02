#!/usr/bin/env bash
# The Windows build under Wine on the mirror that answers after 1 ms (slowfs, caching nothing),
# mapped as the drive s:. Times, as each program measures its own walk (Wine's start-up left
# out): walk_bench.exe reading ahead, walk_bench.exe one folder at a time (--reads 0), and the
# bare sequential FindFirstFileExW walk findfirst_walk.exe; ratios to the last. Checks that both
# walks print the same paths.
#
#   bench/read_ahead_bench_wine.sh [WORK_FOLDER]     (default: /tmp/oxl-read-ahead)
# Environment: RUNS (default 3), SLOWFS_THREADS (default 128), as bench/read_ahead_bench.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-/tmp/oxl-read-ahead}
runs=${RUNS:-3}
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target walk_bench findfirst_walk >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make_tree >/dev/null
mkdir -p "$work"
small=$work/tree-20k
[ -d "$small" ] || build/bench/make_tree "$small" 10 10 10 19  # 1,111 folders, 20,110 entries

. bench/wine_mirror.sh
wine_mirror "$work" "$small" "$work/mirror"

exe=build-win32/bench
cmp -s <(wine $exe/walk_bench.exe 's:\' .lnk --print 2>/dev/null) \
  <(wine $exe/walk_bench.exe 's:\' .lnk --print --reads 0 2>/dev/null) ||
  { echo "read_ahead_bench_wine: the two walks differ" >&2; exit 1; }

ahead=$(ms wine $exe/walk_bench.exe 's:\' .lnk)
one=$(ms wine $exe/walk_bench.exe 's:\' .lnk --reads 0)
bare=$(ms wine $exe/findfirst_walk.exe 's:\')
{
  echo "Windows build under Wine, mirror answering after 1 ms on s:, $(basename "$small"), mean of $runs runs"
  echo
  echo "| command | mean (ms) | ratio to findfirst_walk |"
  echo "|---|---:|---:|"
  for row in "walk_bench.exe, read ahead:$ahead" "walk_bench.exe, one folder at a time:$one" \
             "findfirst_walk.exe:$bare"; do
    python3 -c "import sys; n, v = sys.argv[1].rsplit(':', 1); print(f'| {n} | {v} | {int(v)/int(sys.argv[2]):.3f} |')" "$row" "$bare"
  done
  echo
} | tee "$work/wine-mirror.md"
