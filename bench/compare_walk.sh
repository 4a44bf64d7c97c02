#!/usr/bin/env bash
# Times the search walk beside find, fd and a bare readdir walk, in one hyperfine run per mode,
# on a generated tree of about 200,000 entries (hot cache: every command gets warm-up runs).
#   bench/compare_walk.sh [TREE]        (default: /tmp/oxl-bench-tree)
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-/tmp/oxl-bench-tree}
for tool in hyperfine fdfind; do
  command -v $tool >/dev/null || { echo "compare_walk: $tool is missing (apt-get install hyperfine fd-find)" >&2; exit 1; }
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target walk_bench readdir_walk make_tree >/dev/null
[ -d "$tree" ] || build/bench/make_tree "$tree"

bench=build/bench
run() {  # run NAME FILTER FIND_TYPE FD_TYPE
  echo "== $1 search, filter '$2'"
  hyperfine -N --warmup 3 --runs "${RUNS:-20}" --export-markdown "build/bench-$1.md" \
    -n walk_bench "$bench/walk_bench $tree $2" \
    -n find "find $tree -type $3 -ipath *$2*" \
    -n fdfind "fdfind -u -F -i --full-path --type $4 $2 $tree" \
    -n readdir "$bench/readdir_walk $tree"
}
run file .lnk f f
run folder site-1 d d
