# Sourced by the benchmarks of the Windows build under Wine, from the repository's top folder.

# wine_mirror WORK TREE MOUNT: a Wine prefix in WORK/wine-prefix with one server for every run,
# and the mirror of TREE that answers after 1 ms and caches nothing (slowfs, SLOWFS_THREADS
# server threads, default 128) mounted on MOUNT and mapped as the drive s:. Both go when the
# script ends.
wine_mirror() {
  local work=$1 tree=$2
  mirror_mount=$3
  . tools/lib/wine-env.sh
  use_wine_prefix "$work/wine-prefix"
  [ -d "$WINEPREFIX/dosdevices" ] || wineboot -i >/dev/null 2>&1
  wineserver -p || true  # already there: fine
  local slowfs=$work/slowfs
  gcc -O2 -Wall ../shared/tools/slowfs/slowfs.c $(pkg-config fuse3 --cflags --libs) -o "$slowfs"
  mkdir -p "$mirror_mount"
  SLOWFS_DELAY_US=1000 "$slowfs" "$tree" "$mirror_mount" -o entry_timeout=0,attr_timeout=0 \
    -o max_threads="${SLOWFS_THREADS:-128}" -o max_idle_threads="${SLOWFS_THREADS:-128}"
  trap 'fusermount3 -u "$mirror_mount"; wineserver -k 2>/dev/null || true' EXIT
  ln -sfn "$mirror_mount" "$WINEPREFIX/dosdevices/s:"
  # Once before any timing: Wine starts its own services with the first program, and they
  # would keep a timing's pipe open.
  wine cmd /c exit >/dev/null 2>&1 || true
}

# ms COMMAND...: the mean, in ms, of the walk's own time that COMMAND writes last on standard
# error ("... in T ms"), over RUNS runs.
ms() {
  local total=0
  for _ in $(seq "$runs"); do
    total=$((total + $("$@" 2>&1 >/dev/null | tail -1 | sed -E 's/.* in ([0-9]+) ms.*/\1/')))
  done
  echo $((total / runs))
}
