#!/usr/bin/env bash
# Times oxl's Copy, Replace and Delete on a school's tree beside a sequential cp/rm loop and
# `xargs -d '\n' -P16` (and -P8 on a local disk), as ratios to `xargs -P16` in the same run.
# The tree: N folders ecoleEE/classeCC/public/ (50 classes a school), each beside a
# consignes.odt of 50 KB (bench/make_tree --classes). The cases, each from its own start:
#   copy     a 200 KB reglement.pdf into every public/ (the tree without copies)
#   keep     the same Copy again with --overwrite=no (the tree with copies; peers: cp -n)
#   replace  every consignes.odt by a new one of 200 KB (the tree without copies; peers: cp
#            over each file)
#   delete   the N copies of reglement.pdf (the tree with copies)
# Before timing a case, each command runs once from the case's start and the tree it leaves
# (every name with its kind, each file's size and content hash) must be the same for all.
# Every timed run starts from the same state: the tree is built again before each one.
#
#   bench/command_bench.sh [--medium M[,M...]] [--entries N] [--runs R] [--cases C[,C...]]
#                          [--oxl PATH] [--oxl-before PATH] [--oxl-exe PATH]
#                          [--oxl-exe-before PATH] [--work FOLDER] [--check-only]
# --medium  smb: a real SMB share (tools/smb-share.sh fixture-up, needs root) through smbnetfs;
#           gvfs: the same share through gvfs-fuse, as the Linux desktop mounts it; mirror:
#           ../shared/tools/slowfs answering each request after 1 ms and caching nothing
#           (-o entry_timeout=0,attr_timeout=0, SLOWFS_THREADS server threads, default 128);
#           local: the work folder's own disk; wine: the Windows build under Wine on the mirror
#           mapped as s: (copy and delete), beside the Linux oxl and xargs -P16; wine-smb: the
#           same on the real share, which Wine sees as \\serveur\partage through smbnetfs,
#           beside the Linux oxl and xargs -P16 on the same smbnetfs mount. Default:
#           smb,gvfs,mirror where the share can start here, else mirror (and it says why).
# --entries N  class folders (default 2000; 20 for a quick run).
# --runs R     timed runs of each command (default 3; 2 on the mirror, the share and Wine from
#              500 entries up).
# --oxl, --oxl-before  the Linux programs timed (default build/src/cli/oxl, built when it is
#              the default; "before" only when given); --oxl-exe, --oxl-exe-before the same for
#              the Windows build (default build-win32/src/cli/oxl.exe).
# --work FOLDER  where the trees, mounts and results go (default /tmp/oxl-commands); no part of
#              its path may hold a filter (public, consignes.odt, reglement.pdf).
# --check-only  only the check that every command leaves the same tree; needs no hyperfine.
# Writes one markdown table per medium to FOLDER/MEDIUM-N.md and to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,35p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

media= entries=2000 runs= cases=copy,keep,replace,delete work=/tmp/oxl-commands
oxl= oxl_before= oxl_exe= oxl_exe_before= check_only=0
while [ $# -gt 0 ]; do
  option=$1 value=
  case $option in
    --*=*) value=${option#*=} option=${option%%=*} ;;
  esac
  case $option in
    --medium | --entries | --runs | --cases | --oxl | --oxl-before | --oxl-exe | --oxl-exe-before | --work)
      if [ -z "$value" ]; then
        [ $# -ge 2 ] || usage
        value=$2
        shift
      fi ;;
    --check-only) check_only=1 ;;
    *) usage ;;
  esac
  shift
  case $option in
    --medium) media=$value ;;
    --entries) entries=$value ;;
    --runs) runs=$value ;;
    --cases) cases=$value ;;
    --oxl) oxl=$value ;;
    --oxl-before) oxl_before=$value ;;
    --oxl-exe) oxl_exe=$value ;;
    --oxl-exe-before) oxl_exe_before=$value ;;
    --work) work=$value ;;
  esac
done
[[ $entries =~ ^[1-9][0-9]*$ ]] || usage
lower_work=$(printf '%s' "$work" | tr '[:upper:]' '[:lower:]')
case $lower_work in
  *public* | *consignes.odt* | *reglement.pdf* | *\'*)
    echo "command_bench: the work folder's path may hold no filter and no quote: $work" >&2
    exit 2 ;;
esac

if [ $check_only = 0 ] && ! command -v hyperfine >/dev/null; then
  bash tools/install-deps.sh bench
fi
# The programs built here unless named: the Linux oxl and make_tree, the Windows oxl.exe.
if [ -z "$oxl" ] || [ -z "${MAKE_TREE:-}" ]; then
  [ -f build/build.ninja ] || cmake --preset linux >/dev/null
  cmake --build build --target $([ -n "$oxl" ] || echo oxl) make_tree >/dev/null
fi
oxl=$(realpath "${oxl:-build/src/cli/oxl}")
[ -z "$oxl_before" ] || oxl_before=$(realpath "$oxl_before")
make_tree=$(realpath "${MAKE_TREE:-build/bench/make_tree}")
if [[ ,$media, == *,wine,* || ,$media, == *,wine-smb,* ]] && [ -z "$oxl_exe" ]; then
  [ -f build-win32/build.ninja ] || cmake --preset win32 >/dev/null
  cmake --build build-win32 --target oxl >/dev/null
fi
oxl_exe=${oxl_exe:-build-win32/src/cli/oxl.exe}

mkdir -p "$work"
work=$(realpath "$work")
sources=$work/sources
mkdir -p "$sources" "$work/logs"
[ -f "$sources/reglement.pdf" ] || head -c 200K /dev/urandom >"$sources/reglement.pdf"
[ -f "$sources/consignes.odt" ] || head -c 200K /dev/urandom >"$sources/consignes.odt"

# q TEXT: TEXT quoted for the command lines hyperfine splits as a shell would.
q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

mounts=() smb_states=() wine_up=0
cleanup() {
  local m s
  for m in "${mounts[@]}"; do fusermount3 -u "$m" 2>/dev/null || true; done
  for s in "${smb_states[@]}"; do bash tools/smb-share.sh down "$s" >/dev/null 2>&1 || true; done
  [ $wine_up = 0 ] || wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

slowfs=$work/slowfs
mirror_of() {  # mirror_of SOURCE MOUNT: the 1 ms mirror of SOURCE on MOUNT
  [ -x "$slowfs" ] ||
    gcc -O2 -Wall ../shared/tools/slowfs/slowfs.c $(pkg-config fuse3 --cflags --libs) -o "$slowfs"
  mkdir -p "$2"
  mountpoint -q "$2" && fusermount3 -u "$2"
  SLOWFS_DELAY_US=1000 "$slowfs" "$1" "$2" -o entry_timeout=0,attr_timeout=0 \
    -o max_threads="${SLOWFS_THREADS:-128}" -o max_idle_threads="${SLOWFS_THREADS:-128}"
  mounts+=("$2")
}

# listing FOLDER: every entry below FOLDER with its kind, each file's size, then each file's
# content hash; two trees left alike give the same text.
listing() {
  (cd "$1" && find . -mindepth 1 \( -type f -printf 'f %s %p\n' -o -printf '%y - %p\n' \) |
    LC_ALL=C sort -k3 && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}

# The real share (tools/smb-share.sh fixture-up: smbnetfs and gvfs-fuse), started once.
share_up() {
  [ -f "$work/smb-state/share.txt" ] && [ ${#smb_states[@]} -gt 0 ] && return
  smb_states+=("$work/smb-state")
  bash tools/smb-share.sh fixture-up "$work/smb-source" "$work/smb-state" >&2
  if grep -q '^unavailable=' "$work/smb-state/share.txt"; then
    echo "command_bench: no share: $(sed -n 's/^unavailable=//p' "$work/smb-state/share.txt")" >&2
    exit 1
  fi
}

# One medium: sets backing (the local folder the medium shows), root (the tree as the programs
# see it), win_root (the same tree for the Windows build) and settle (what the tree's rebuilding
# waits for).
setup_medium() {
  local medium=$1
  backing=$work/$medium-source/tree win_root= settle=
  # The tree is rebuilt on the server's side: the kernel keeps the names that the command before
  # looked up through a FUSE client for a second (its entry time-out), and the next command
  # would find a file of the old tree that is no longer there.
  case $medium in smb | gvfs | wine-smb) settle=" && sleep 1.1" ;; esac
  case $medium in
    local) root=$backing ;;
    mirror)
      mirror_of "$work/mirror-source" "$work/mirror"
      root=$work/mirror/tree ;;
    smb | gvfs)
      # One share for both clients: the same server and the same folder behind it.
      share_up
      backing=$work/smb-source/tree
      local view
      view=$(sed -n "s/^$([ "$medium" = smb ] && echo share || echo gvfs)=//p" "$work/smb-state/share.txt")
      [ -n "$view" ] || { echo "command_bench: no $medium view of the share: $(cat "$work/smb-state/share.txt")" >&2; exit 1; }
      root=$view/tree ;;
    wine)
      # The mirror through bench/wine_mirror.sh, with its Wine prefix in the work folder: a
      # prefix in the build folder would be taken for the build's own programs.
      . bench/wine_mirror.sh
      mkdir -p "$work/wine"
      wine_mirror "$work/wine" "$work/wine-source" "$work/wine-mirror"
      trap cleanup EXIT
      mounts+=("$work/wine-mirror") wine_up=1
      root=$work/wine-mirror/tree win_root='s:\tree' ;;
    wine-smb)
      # The share as smbnetfs mounts it, and the same mount as Wine's \\serveur\partage in a
      # prefix of the work folder's own.
      share_up
      backing=$work/smb-source/tree
      local share
      share=$(sed -n 's/^share=//p' "$work/smb-state/share.txt")
      . tools/lib/wine-env.sh
      mkdir -p "$work/wine-smb"
      use_wine_prefix "$work/wine-smb/wine-prefix"
      [ -d "$WINEPREFIX/dosdevices" ] || wineboot -i >/dev/null 2>&1
      wineserver -p || true
      mkdir -p "$WINEPREFIX/dosdevices/unc/serveur"
      ln -sfn "$share" "$WINEPREFIX/dosdevices/unc/serveur/partage"
      wine cmd /c exit >/dev/null 2>&1 || true
      wine_up=1
      root=$share/tree win_root='\\serveur\partage\tree' ;;
    *) echo "command_bench: unknown medium $medium (smb, gvfs, mirror, local, wine, wine-smb)" >&2; exit 2 ;;
  esac
  mkdir -p "$backing"
}

# One case on the current medium: sets title, state (the start: base or copied), names and
# commands (parallel arrays), and writes the peers' list of targets to $list.
setup_case() {
  local case=$1 medium=$2 src pick
  list=$work/logs/$medium-$case.list
  names=() commands=()
  # The Windows build is timed on Copy and Delete only.
  case $medium in wine*) [ "$case" = copy ] || [ "$case" = delete ] || return 1 ;; esac
  case $case in
    copy) title="Copy a 200 KB file into every \`public/\`" state=base ;;
    keep) title="the same Copy again, \`--overwrite=no\` (peers: \`cp -n\`)" state=copied ;;
    replace) title="Replace every \`consignes.odt\` (peers: \`cp\` over it)" state=base ;;
    delete) title="Delete every copy" state=copied ;;
    *) echo "command_bench: unknown case $case (copy, keep, replace, delete)" >&2; exit 2 ;;
  esac
  case $case in
    copy | keep) src=$sources/reglement.pdf pick='-type d -name public' ;;
    replace) src=$sources/consignes.odt pick='-type f -name consignes.odt' ;;
    delete) src= pick='-type f -name reglement.pdf' ;;
  esac
  prepare "$state"
  # shellcheck disable=SC2086
  find "$backing" $pick | LC_ALL=C sort | sed "s|^$backing|$root|" >"$list"

  local args win_args
  case $case in
    copy) args="copy $(q "$root") public $(q "$src")"
          win_args="copy $(q "$win_root") public $(q "Z:${src//\//\\}")" ;;
    keep) args="copy $(q "$root") public $(q "$src") --overwrite=no" ;;
    replace) args="replace $(q "$root") consignes.odt $(q "$src")" ;;
    delete) args="delete $(q "$root") reglement.pdf"
            win_args="delete $(q "$win_root") reglement.pdf" ;;
  esac
  if [[ $medium == wine* ]]; then
    names+=("oxl.exe") commands+=("wine $(q "$oxl_exe") $win_args")
    [ -z "$oxl_exe_before" ] ||
      { names+=("oxl.exe before"); commands+=("wine $(q "$oxl_exe_before") $win_args"); }
    names+=("oxl (Linux)") commands+=("$(q "$oxl") $args")
  else
    names+=("oxl") commands+=("$(q "$oxl") $args")
    [ -z "$oxl_before" ] || { names+=("oxl before"); commands+=("$(q "$oxl_before") $args"); }
  fi

  local one each
  case $case in
    copy) one="cp $(q "$src") \"\$d/\"" each="cp $(q "$src") {}/" ;;
    keep) one="cp -n $(q "$src") \"\$d/\"" each="cp -n $(q "$src") {}/" ;;
    replace) one="cp $(q "$src") \"\$d\"" each="cp $(q "$src") {}" ;;
    delete) one="rm \"\$d\"" each="rm {}" ;;
  esac
  local jobs=16
  [ "$medium" = local ] && jobs="16 8"
  [[ $medium == wine* ]] || {
    names+=("sequential loop")
    commands+=("sh -c $(q "while IFS= read -r d; do $one || exit; done < $(q "$list")")")
  }
  for j in $jobs; do
    names+=("xargs -P$j") commands+=("xargs -d '\\n' -P$j -I{} -a $(q "$list") $each")
  done
}

# prepare_command STATE [sync]: the tree built again from nothing, without (base) or with
# (copied) the copies; before a timed run, with its writes on the disk (sync), so that their
# writing back does not fall into the run.
prepare_command() {
  local copy= sync=
  [ "$1" = copied ] && copy=" --copy $(q "$sources/reglement.pdf")"
  [ "${2:-}" = sync ] && sync=" && sync"
  echo "sh -c $(q "find $(q "$backing") -mindepth 1 -delete && $(q "$make_tree") $(q "$backing") --classes $entries$copy 2>/dev/null$sync$settle")"
}
prepare() { eval "$(prepare_command "$1")"; }

# check CASE MEDIUM: each command once from the case's start; every tree left must be the same.
check() {
  local i first= status
  for i in "${!commands[@]}"; do
    prepare "$state"
    local log=$work/logs/$2-$1-$i.log
    status=0
    eval "${commands[$i]}" >"$log" 2>&1 </dev/null || status=$?
    listing "$backing" >"$work/logs/$2-$1-$i.tree"
    echo "command_bench: $2 $1, ${names[$i]}: exit status $status, $(grep -c '^f ' "$work/logs/$2-$1-$i.tree") files" >&2
    if [ -z "$first" ]; then
      first=$work/logs/$2-$1-$i.tree
    elif ! cmp -s "$first" "$work/logs/$2-$1-$i.tree"; then
      echo "command_bench: ${names[$i]} leaves another tree than ${names[0]} ($2 $1):" >&2
      diff "$first" "$work/logs/$2-$1-$i.tree" | head -20 >&2
      exit 1
    fi
  done
}

if [ -z "$media" ]; then
  # The real share first, where this machine can start it.
  if (share_up) >/dev/null 2>&1; then
    media=smb
    grep -q '^gvfs=' "$work/smb-state/share.txt" && media+=,gvfs
    media+=,mirror
    bash tools/smb-share.sh down "$work/smb-state" >/dev/null 2>&1 || true
  else
    echo "command_bench: no real share here ($(sed -n 's/^unavailable=//p' "$work/smb-state/share.txt" 2>/dev/null || true)): the mirror only" >&2
    media=mirror
  fi
fi
IFS=, read -r -a medium_list <<<"$media"
IFS=, read -r -a case_list <<<"$cases"
for medium in "${medium_list[@]}"; do
  setup_medium "$medium"
  medium_runs=${runs:-3}
  [ -n "$runs" ] || [ "$medium" = local ] || [ "$entries" -lt 500 ] || medium_runs=2
  results=()
  for case in "${case_list[@]}"; do
    setup_case "$case" "$medium" || continue
    check "$case" "$medium"
    [ $check_only = 1 ] && continue
    json=$work/logs/$medium-$case-$entries.json
    hyperfine_args=(-N --style basic --runs "$medium_runs" --prepare "$(prepare_command "$state" sync)"
                    --export-json "$json")
    [ "$case" = keep ] && hyperfine_args+=(-i)  # keeping a file is an entry not done: status 1
    for i in "${!commands[@]}"; do hyperfine_args+=(-n "${names[$i]}" "${commands[$i]}"); done
    hyperfine "${hyperfine_args[@]}" >&2
    results+=("$case"$'\t'"$title"$'\t'"$json")
  done
  [ $check_only = 1 ] && { echo "command_bench: $medium, $entries entries: every command leaves the same tree"; continue; }
  case $medium in
    mirror) where="1 ms mirror, ${SLOWFS_THREADS:-128} server threads" ;;
    local) where="local disk" ;;
    smb) where="real SMB share through smbnetfs" ;;
    gvfs) where="real SMB share through gvfs-fuse" ;;
    wine) where="Windows build under Wine, 1 ms mirror on s:" ;;
    wine-smb) where="Windows build under Wine on the real SMB share as \\\\serveur\\partage (smbnetfs)" ;;
  esac
  python3 - "$entries" "$where" "$medium_runs" "${results[@]}" <<'PY' | tee "$work/$medium-$entries.md"
import json, sys
entries, where, runs, rows = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
order = ["oxl", "oxl before", "oxl.exe", "oxl.exe before", "oxl (Linux)", "sequential loop",
         "xargs -P16", "xargs -P8"]
tables = []
for row in rows:
    case, title, path = row.split("\t")
    tables.append((case, title, {r["command"]: r for r in json.load(open(path))["results"]}))
present = [c for c in order if any(c in t[2] for t in tables)]
print(f"{int(entries):,} entries, {where}; mean ± σ of {runs} runs "
      "(ratio to `xargs -P16` in the same row)\n")
def seconds(mean, sd):
    return f"{mean * 1e3:.0f} ± {sd * 1e3:.0f} ms" if mean < 1 else f"{mean:.2f} ± {sd:.2f} s"
print("| case | " + " | ".join(f"`{c}`" if c.startswith("xargs") else c for c in present) + " |")
print("|---|" + "---:|" * len(present))
means = {}
for case, title, results in tables:
    base = results["xargs -P16"]["mean"]
    cells = []
    for c in present:
        r = results.get(c)
        if r is None:
            cells.append("—")
            continue
        means[(case, c)] = r["mean"]
        cells.append(f"{seconds(r['mean'], r['stddev'] or 0)} ({r['mean'] / base:.2f}×)")
    print(f"| {title} | " + " | ".join(cells) + " |")
print()
for c in ("oxl", "oxl before", "oxl.exe", "oxl.exe before"):
    if (("keep", c) in means) and (("copy", c) in means):
        print(f"- {c}: the same Copy again with `--overwrite=no` takes "
              f"{means[('keep', c)] / means[('copy', c)]:.2f}× its Copy.")
for new, old in (("oxl", "oxl before"), ("oxl.exe", "oxl.exe before")):
    for case, _, _ in tables:
        if (case, new) in means and (case, old) in means:
            print(f"- {case}: {new} takes {means[(case, new)] / means[(case, old)]:.2f}× {old}.")
print()
PY
done
