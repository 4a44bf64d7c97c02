#!/usr/bin/env bash
# Times the search walk reading folders ahead beside the same walk reading one folder at a time
# (--reads 0), `oxl search --count`, the bare sequential readdir walk, find, bfs and fdfind, each
# as a ratio to readdir_walk, in one run per medium, and checks on each medium that both walks
# print the same paths:
#   warm   a tree of about 236,000 entries, cache warm (warm-up runs first);
#   small  five levels of ten folders and no files (111,110 folders of 10 entries, the shape of a
#          school's class folders), cache warm, file search .lnk and folder search a;
#   tiny   a tree of 102 entries, where starting the program is most of the time, cache warm;
#   chain  2,000 folders one inside the other, cache warm;
#   cold   the 236,000 entries, caches dropped before every run (needs root; skipped otherwise);
#   mirror a tree of 20,000 entries behind slowfs, which waits 1 ms before each request and
#          caches nothing (needs /dev/fuse and fusermount3; skipped otherwise).
#
#   bench/read_ahead_bench.sh [WORK_FOLDER]     (default: /tmp/oxl-read-ahead)
# Environment: RUNS (default 10; the mirror gets 3), SLOWFS_THREADS (threads of the mirror's
# server, default 128: libfuse's own default serves only 10 requests at a time).
# Writes one markdown table per medium to WORK_FOLDER/*.md and to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-/tmp/oxl-read-ahead}
runs=${RUNS:-10}
for tool in hyperfine fdfind bfs python3; do
  command -v $tool >/dev/null || { echo "read_ahead_bench: $tool is missing" >&2; exit 1; }
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target walk_bench readdir_walk make_tree oxl >/dev/null
bench=build/bench
mkdir -p "$work"
big=$work/tree-233k small=$work/tree-20k
[ -d "$big" ] || $bench/make_tree "$big" 20 20 10 58      # 4,421 folders, 236,420 entries
[ -d "$small" ] || $bench/make_tree "$small" 10 10 10 19  # 1,111 folders, 20,110 entries
nested=$work/nested-111k chain=$work/chain-2000 tiny=$work/tiny-102
[ -d "$nested" ] || $bench/make_tree "$nested" --nested 5 10  # 111,110 folders of 10 entries
[ -d "$chain" ] || $bench/make_tree "$chain" --chain 2000
[ -d "$tiny" ] || $bench/make_tree "$tiny" 2 2 3 7  # 18 folders, 102 entries

same_output() {  # same_output ROOT FILTER
  cmp -s <($bench/walk_bench "$1" "$2" --print 2>/dev/null) \
    <($bench/walk_bench "$1" "$2" --print --reads 0 2>/dev/null) ||
    { echo "read_ahead_bench: the two walks differ on $1 $2" >&2; exit 1; }
}

table() {  # table NAME TITLE ROOT RUNS HYPERFINE_OPTIONS...    (FILTER: .lnk unless set)
  local name=$1 title=$2 root=$3 n=$4 filter=${FILTER:-.lnk} type=f
  shift 4
  same_output "$root" .lnk
  same_output "$root" site-1
  [[ $filter == *.* ]] || type=d  # a filter without a dot is a folder search
  hyperfine -N "$@" --runs "$n" --export-json "$work/$name.json" \
    -n "walk, read ahead" "$bench/walk_bench $root $filter" \
    -n "walk, one folder at a time" "$bench/walk_bench $root $filter --reads 0" \
    -n "oxl search --count" "build/src/cli/oxl search $root $filter --count" \
    -n "readdir_walk" "$bench/readdir_walk $root" \
    -n "find" "find $root -type $type -ipath *$filter*" \
    -n "bfs" "bfs $root -type $type -ipath *$filter*" \
    -n "fdfind" "fdfind -u -F -i --full-path --type $type $filter $root" >/dev/null 2>&1
  python3 - "$work/$name.json" "$title" <<'PY' | tee "$work/$name.md"
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = next(r["mean"] for r in results if r["command"] == "readdir_walk")
print(f"{sys.argv[2]}\n")
print("| command | mean (ms) | ± (ms) | ratio to readdir_walk |")
print("|---|---:|---:|---:|")
for r in results:
    print(f"| {r['command']} | {r['mean']*1e3:.1f} | {r['stddev']*1e3:.1f} | {r['mean']/base:.3f} |")
print()
PY
}

table warm "Warm cache, $(basename "$big") (file search .lnk)" "$big" "$runs" --warmup 3
table small "Warm cache, $(basename "$nested") (file search .lnk)" "$nested" "$runs" --warmup 3
FILTER=a table small-folders "Warm cache, $(basename "$nested") (folder search a)" "$nested" \
  "$runs" --warmup 3
table tiny "Warm cache, $(basename "$tiny") (file search .lnk)" "$tiny" $((runs * 10)) --warmup 10
table chain "Warm cache, $(basename "$chain") (file search .lnk)" "$chain" "$runs" --warmup 3

if [ -w /proc/sys/vm/drop_caches ]; then
  table cold "Cold cache, $(basename "$big") (file search .lnk, caches dropped before each run)" \
    "$big" "$runs" --prepare "sh -c 'sync; echo 3 > /proc/sys/vm/drop_caches'"
else
  echo "read_ahead_bench: caches cannot be dropped here (not root): no cold-cache table" >&2
fi

slowfs=$work/slowfs mount=$work/mirror
if [ -e /dev/fuse ] && command -v fusermount3 >/dev/null &&
   gcc -O2 -Wall ../shared/tools/slowfs/slowfs.c $(pkg-config fuse3 --cflags --libs) -o "$slowfs"; then
  mkdir -p "$mount"
  SLOWFS_DELAY_US=1000 "$slowfs" "$small" "$mount" -o entry_timeout=0,attr_timeout=0 \
    -o max_threads="${SLOWFS_THREADS:-128}" -o max_idle_threads="${SLOWFS_THREADS:-128}"
  trap 'fusermount3 -u "$mount"' EXIT
  table mirror "Mirror answering after 1 ms, caching nothing, ${SLOWFS_THREADS:-128} server threads, $(basename "$small") (file search .lnk)" \
    "$mount" 3 --warmup 1
else
  echo "read_ahead_bench: no FUSE here: no mirror table" >&2
fi
