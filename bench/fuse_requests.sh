#!/usr/bin/env bash
# Counts the requests a command sends to a FUSE client, by kind: each request the kernel hands
# the client is one read of /dev/fuse by the client's process, whose first bytes are the request's
# length and its operation code. The client's processes are traced with strace while the command
# runs; what the kernel answers from its own caches never reaches the client and is not counted.
#
#   bench/fuse_requests.sh PID[,PID...] -- COMMAND...
#       PID: the FUSE client's processes (e.g. $(pgrep -d, smbnetfs)). Prints one line a kind of
#       request (LOOKUP, GETATTR, ...) with its count, then the total and the command's own
#       system calls on the mount (strace -c -f of the command).
# Needs root (ptrace of the client) and strace. The client runs slower while traced: the counts
# are what this measures, not the time.
set -euo pipefail

[ $# -ge 3 ] && [ "$2" = -- ] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
IFS=, read -r -a pids <<<"$1"
shift 2

work=$(mktemp -d)
trap 'kill "${tracer:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# The client's /dev/fuse descriptor, from its first process that holds one.
fuse_fd=
for pid in "${pids[@]}"; do
  for fd in /proc/"$pid"/fd/*; do
    if [ "$(readlink "$fd" 2>/dev/null)" = /dev/fuse ]; then fuse_fd=${fd##*/}; break 2; fi
  done
done
[ -n "$fuse_fd" ] || { echo "fuse_requests: no /dev/fuse among the descriptors of ${pids[*]}" >&2; exit 1; }

trace_args=()
for pid in "${pids[@]}"; do trace_args+=(-p "$pid"); done
strace -ff -qq -e trace=read -e signal=none -s 8 -x -o "$work/client" "${trace_args[@]}" &
tracer=$!
sleep 1 # strace attaches to every thread of the client first
status=0
strace -f -c -o "$work/command" "$@" >/dev/null || status=$?
sleep 1 # the last answers read
kill -INT "$tracer"
wait "$tracer" 2>/dev/null || true

# A request read: `read(FD, "\xLL\xLL\xLL\xLL\xOP\x00\x00\x00"..., SIZE) = N` with N > 0.
awk -v fd="$fuse_fd" '
  BEGIN {
    split("LOOKUP FORGET GETATTR SETATTR READLINK SYMLINK - MKNOD MKDIR UNLINK RMDIR RENAME LINK " \
          "OPEN READ WRITE STATFS RELEASE - FSYNC SETXATTR GETXATTR LISTXATTR REMOVEXATTR FLUSH " \
          "INIT OPENDIR READDIR RELEASEDIR FSYNCDIR GETLK SETLK SETLKW ACCESS CREATE INTERRUPT " \
          "BMAP DESTROY IOCTL POLL NOTIFY_REPLY BATCH_FORGET FALLOCATE READDIRPLUS RENAME2 LSEEK " \
          "COPY_FILE_RANGE SETUPMAPPING REMOVEMAPPING SYNCFS TMPFILE STATX", name, " ")
  }
  function hex(h,   i, v) {
    v = 0
    for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
    return v
  }
  $0 ~ "read\\(" fd ", \"" {
    if (!match($0, /\) = [0-9]+$/)) next
    if (substr($0, RSTART + 4) + 0 <= 0) next
    match($0, /"\\x..\\x..\\x..\\x..\\x../)
    op = hex(substr($0, RSTART + 19, 2))
    kind = (op in name && name[op] != "-") ? name[op] : "op" op
    count[kind]++
    total++
  }
  END {
    for (k in count) printf "%-14s %8d\n", k, count[k] | "sort -k2 -nr"
    close("sort -k2 -nr")
    printf "%-14s %8d\n", "total", total
  }
' "$work"/client.*
echo "--- the command's exit status: $status; its system calls (strace -c -f):"
sed -n '1,40p' "$work/command"
