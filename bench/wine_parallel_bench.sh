#!/usr/bin/env bash
# Whether Wine lets folder enumerations on several threads overlap: on the mirror that answers
# after 1 ms (slowfs, caching nothing, mapped as s:), the bare FindFirstFileExW walk
# findfirst_walk.exe with the top folders shared out among 1, 2, 4 and 8 threads (disjoint
# subtrees), the program's walk under Wine one folder at a time and reading ahead, and the same
# two walks of the Linux build on the same mirror. Each program's own time of its walk, Wine's
# start-up left out.
#
#   bench/wine_parallel_bench.sh [WORK_FOLDER]     (default: /tmp/oxl-read-ahead)
# Environment: RUNS (default 3), SLOWFS_THREADS (default 128).
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-/tmp/oxl-read-ahead}
runs=${RUNS:-3}
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target walk_bench findfirst_walk >/dev/null
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make_tree walk_bench >/dev/null
mkdir -p "$work"
tree=$work/tree-2k
[ -d "$tree" ] || build/bench/make_tree "$tree" 8 5 5 9  # 249 folders, 2,049 entries

. bench/wine_mirror.sh
wine_mirror "$work" "$tree" "$work/mirror-2k"
mount=$mirror_mount

exe=build-win32/bench
row() {  # row NAME MS BASE_MS
  python3 -c "import sys; print(f'| {sys.argv[1]} | {sys.argv[2]} | {int(sys.argv[2])/int(sys.argv[3]):.3f} |')" "$@"
}
{
  echo "Mirror answering after 1 ms on s:, $(basename "$tree"), mean of $runs runs"
  echo
  echo "| command | mean (ms) | ratio to the first row of its build |"
  echo "|---|---:|---:|"
  one=$(ms wine $exe/findfirst_walk.exe 's:\' --threads 1)
  row "findfirst_walk.exe --threads 1" "$one" "$one"
  for n in 2 4 8; do
    row "findfirst_walk.exe --threads $n" "$(ms wine $exe/findfirst_walk.exe 's:\' --threads "$n")" "$one"
  done
  row "walk_bench.exe --reads 0" "$(ms wine $exe/walk_bench.exe 's:\' .lnk --reads 0)" "$one"
  row "walk_bench.exe (reading ahead)" "$(ms wine $exe/walk_bench.exe 's:\' .lnk)" "$one"
  linux=$(ms build/bench/walk_bench "$mount" .lnk --reads 0)
  row "Linux: walk_bench --reads 0" "$linux" "$linux"
  row "Linux: walk_bench (reading ahead)" "$(ms build/bench/walk_bench "$mount" .lnk)" "$linux"
  echo
} | tee "$work/wine-parallel.md"
