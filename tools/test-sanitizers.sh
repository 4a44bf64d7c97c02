#!/usr/bin/env bash
# Runs the walk's and the commands' tests under AddressSanitizer with UndefinedBehaviorSanitizer
# (preset asan) and under ThreadSanitizer (preset tsan), assertions on, and fails on any report.
# Under ThreadSanitizer the walk also runs where its threads meet most: a tree of 200,000
# entries, a tree that another process changes during the walk (folders created, removed,
# renamed, swapped for links), and `oxl search` on a mirror that answers each request late, as a
# share does (needs /dev/fuse; skipped with its reason otherwise).
#   tools/test-sanitizers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# cli_tests: oxl itself, sanitized too, run as processes, Ctrl+C and SIGTERM among what they send.
tests=(core_tests posix_tests fileops_tests fileops_posix_tests cli_tests)
failed=0

# Runs one program; a sanitizer's report fails it even when the program's own status is 0.
run_checked() {  # run_checked LOG PROGRAM [ARGS...]
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1 || grep -qE 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|LeakSanitizer' "$log"; then
    echo "test-sanitizers: $* failed (its output: $log)" >&2
    grep -m 20 -E 'ERROR|WARNING|runtime error|FAILED|SUMMARY' "$log" >&2 || true
    failed=1
    return 1
  fi
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

for preset in asan tsan; do
  cmake --preset "$preset" >/dev/null
  extra=()
  [ "$preset" = tsan ] && extra=(walk_bench make_tree oxl)
  cmake --build --preset "$preset" -j "$jobs" --target "${tests[@]}" "${extra[@]}"
  for t in "${tests[@]}"; do
    # oxl run with almost no file handle left: the sanitizers' own checks then fail to open
    # what they need and report a fault of theirs, so that test runs in the plain build only
    # (the walk's tests of the same starvation, in one process, run here).
    filter=()
    [ "$t" = cli_tests ] && filter=(--gtest_filter=-OxlPosix.RunningOutOfFileHandles*)
    run_checked "build-$preset/$t.log" "build-$preset/tests/$t" --gtest_brief=1 "${filter[@]}" &&
      echo "test-sanitizers: $preset $t clean"
  done
done

# ThreadSanitizer on the walk's busiest roads.
bench=build-tsan/bench
work=$(mktemp -d "${TMPDIR:-/tmp}/oxl-tsan.XXXXXX")
mirror_pid=
cleanup() {
  [ -n "${mutator_pid:-}" ] && kill "$mutator_pid" 2>/dev/null || true
  if [ -n "$mirror_pid" ]; then
    fusermount3 -u "$work/mirror" 2>/dev/null || true
    wait "$mirror_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$bench/make_tree" "$work/big" 20 20 10 50 >/dev/null  # 204,420 entries
run_checked "$work/big.log" "$bench/walk_bench" "$work/big" .lnk &&
  echo "test-sanitizers: tsan walk over 200k entries clean"
run_checked "$work/big-folders.log" "$bench/walk_bench" "$work/big" 1 &&
  echo "test-sanitizers: tsan folder walk over 200k entries clean"

# Another process changes the tree while it is walked.
"$bench/make_tree" "$work/moving" 10 10 10 5 >/dev/null
(
  i=0
  while :; do
    i=$((i + 1))
    d="$work/moving/d$((i % 10))"
    mkdir -p "$d/new$i/deeper" 2>/dev/null || true
    rm -rf "$d/new$((i - 3))" 2>/dev/null || true
    mv "$work/moving/d$(((i + 1) % 10))" "$work/moving/t$i" 2>/dev/null &&
      mv "$work/moving/t$i" "$work/moving/d$(((i + 1) % 10))" 2>/dev/null || true
    s="$work/moving/d$(((i + 2) % 10))/d$((i % 10))"
    if [ -L "$s" ]; then rm -f "$s" && mkdir -p "$s"; else rm -rf "$s" && ln -s "$work/moving" "$s"; fi 2>/dev/null || true
  done
) &
mutator_pid=$!
for round in 1 2 3 4 5; do
  run_checked "$work/moving-$round.log" "$bench/walk_bench" "$work/moving" .txt || break
  run_checked "$work/moving-folders-$round.log" "$bench/walk_bench" "$work/moving" d || break
done && echo "test-sanitizers: tsan walks of a tree changing under them clean"
kill "$mutator_pid" 2>/dev/null || true
wait "$mutator_pid" 2>/dev/null || true
mutator_pid=

# `oxl search` on a mirror answering each request after 1 ms.
mirror_program=build/tests/caseless_mirror
[ -x "$mirror_program" ] || mirror_program=
if [ -z "$mirror_program" ] && pkg-config --exists fuse3 2>/dev/null; then
  mirror_program="$work/caseless_mirror"
  gcc -O2 -Wall tests/support/caseless_mirror.c $(pkg-config fuse3 --cflags --libs) -o "$mirror_program"
fi
if [ -z "$mirror_program" ] || [ ! -e /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
  echo "test-sanitizers: skipped oxl search on a slow mirror: no FUSE on this machine (/dev/fuse, fusermount3, libfuse3)"
else
  "$bench/make_tree" "$work/small" 6 6 6 4 >/dev/null
  mkdir -p "$work/mirror"
  exec 4>"$work/ready"
  "$mirror_program" "$work/small" "$work/mirror" --ready-fd=4 --delay-us=1000 -f 2>"$work/mirror.log" &
  mirror_pid=$!
  exec 4>&-
  for _ in $(seq 100); do [ -s "$work/ready" ] && break; sleep 0.1; done
  if [ ! -s "$work/ready" ]; then
    echo "test-sanitizers: skipped oxl search on a slow mirror: the mirror did not mount ($(cat "$work/mirror.log"))"
  else
    run_checked "$work/oxl.log" build-tsan/src/cli/oxl search "$work/mirror" .txt &&
      echo "test-sanitizers: tsan oxl search on a slow mirror clean"
  fi
fi

[ "$failed" = 0 ] || { echo "test-sanitizers: reports above" >&2; exit 1; }
echo "test-sanitizers: no report"
