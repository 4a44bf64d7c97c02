#!/usr/bin/env bash
# Counts, with bench/fuse_requests.sh, the requests oxl's search, Copy, the same Copy again
# (--overwrite=no), Replace and Delete send to the real share's clients (smbnetfs and gvfs-fuse,
# tools/smb-share.sh fixture-up), and those of the peers' sequential loops (cp, cp -n, cp over the
# file, rm) handed the list of targets: the table of "Requests a command sends to the share's
# client" in bench/README.md. The tree is make_tree --classes N; before each command it is built
# again and the kernel's caches are dropped.
#
#   bench/command_requests.sh [--entries N] [--oxl PATH] [--work FOLDER] [--peers]
# --entries N   class folders (default 200).
# --oxl PATH    the program counted (default build/src/cli/oxl).
# --peers       the peers' loops too.
# --work FOLDER where the share, its tree and the counts go (default /tmp/oxl-requests); the
#               counts of each command in FOLDER/counts/CLIENT-CASE.txt.
# Prints one line a client and case: the requests in all and a target (oxl: beyond its walk).
# Needs root (ptrace of the clients, the share), strace, and the share's Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."

entries=200 oxl=build/src/cli/oxl work=/tmp/oxl-requests peers=0
while [ $# -gt 0 ]; do
  case $1 in
    --entries) entries=$2; shift ;;
    --oxl) oxl=$2; shift ;;
    --work) work=$2; shift ;;
    --peers) peers=1 ;;
    *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
  shift
done
make_tree=build/bench/make_tree
if [ ! -x "$make_tree" ] || [ ! -x "$oxl" ]; then
  echo "command_requests: build first ($make_tree, $oxl)" >&2
  exit 1
fi

state=$work/state served=$work/served/tree out=$work/counts sources=$work/sources
mkdir -p "$served" "$out" "$sources"
[ -f "$sources/reglement.pdf" ] || head -c 200K /dev/urandom >"$sources/reglement.pdf"
[ -f "$sources/consignes.odt" ] || head -c 200K /dev/urandom >"$sources/consignes.odt"
trap 'bash tools/smb-share.sh down "$state" >/dev/null 2>&1 || true' EXIT
bash tools/smb-share.sh fixture-up "$work/served" "$state" >/dev/null
grep -q '^gvfs=' "$state/share.txt" || { echo "command_requests: no share: $(cat "$state/share.txt")" >&2; exit 1; }

prepare() {
  local copy=()
  [ "$1" = copied ] && copy=(--copy "$sources/reglement.pdf")
  find "$served" -mindepth 1 -delete
  "$make_tree" "$served" --classes "$entries" "${copy[@]}" >/dev/null 2>&1
  sync
  echo 3 >/proc/sys/vm/drop_caches
}
total() { sed -n 's/^total *//p' "$1"; }

for client in smb gvfs; do
  if [ $client = smb ]; then
    root=$(sed -n 's/^share=//p' "$state/share.txt")/tree
    pids=
    for p in $(pgrep -x smbnetfs || true); do
      [[ "$(tr '\0' ' ' </proc/"$p"/cmdline)" == *"$state/mnt"* ]] && pids+=${pids:+,}$p
    done
  else
    root=$(sed -n 's/^gvfs=//p' "$state/share.txt")/tree
    pids=$(cat "$state/run/gvfsd-fuse.pid")
  fi
  walk=
  for case in search copy keep replace delete; do
    start=base src=$sources/reglement.pdf
    case $case in
      search) args=(search "$root" public --count) ;;
      copy) args=(copy "$root" public "$src") pick='-type d -name public' one="cp '$src' \"\$d/\"" ;;
      keep) start=copied args=(copy "$root" public "$src" --overwrite=no) pick='-type d -name public' one="cp -n '$src' \"\$d/\"" ;;
      replace) src=$sources/consignes.odt args=(replace "$root" consignes.odt "$src") pick='-type f -name consignes.odt' one="cp '$src' \"\$d\"" ;;
      delete) start=copied args=(delete "$root" reglement.pdf) pick='-type f -name reglement.pdf' one="rm \"\$d\"" ;;
    esac
    prepare $start
    bash bench/fuse_requests.sh "$pids" -- "$oxl" "${args[@]}" >"$out/$client-$case.txt" 2>&1 || true
    n=$(total "$out/$client-$case.txt")
    if [ $case = search ]; then
      walk=$n
      echo "$client search: $n"
      continue
    fi
    echo "$client $case: oxl $n, $(awk -v n="$n" -v w="$walk" -v e="$entries" 'BEGIN { printf "%.1f", (n - w) / e }') a target beyond the walk"
    [ $peers = 1 ] || continue
    prepare $start
    # shellcheck disable=SC2086
    find "$served" $pick | LC_ALL=C sort | sed "s|^$served|$root|" >"$out/$client-$case.list"
    sync
    echo 3 >/proc/sys/vm/drop_caches
    bash bench/fuse_requests.sh "$pids" -- sh -c "while IFS= read -r d; do $one || exit; done < '$out/$client-$case.list'" \
      >"$out/$client-$case-peer.txt" 2>&1 || true
    n=$(total "$out/$client-$case-peer.txt")
    echo "$client $case: peer $n, $(awk -v n="$n" -v e="$entries" 'BEGIN { printf "%.1f", n / e }') a target"
  done
done
