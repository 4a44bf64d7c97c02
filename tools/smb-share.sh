#!/usr/bin/env bash
# A real SMB share of a folder of this machine, as users meet the school's share: a Samba server
# (smbd) serves FOLDER on the loopback (port 445, guest access, its state under STATE), and the
# FUSE SMB client smbnetfs mounts it the way a Linux desktop's client does: the server ignores
# letter case, the client makes up an inode number for each spelling of a name and carries out a
# rename over an existing file as a removal then a rename.
#
#   tools/smb-share.sh up FOLDER STATE [WINEPREFIX]
#       starts the share and prints its path (STATE/mnt/localhost/partage); with WINEPREFIX the
#       Windows build under Wine sees it as \\serveur\partage.
#   tools/smb-share.sh down STATE [WINEPREFIX]
#       unmounts the share and stops the server.
#   tools/smb-share.sh fixture-up FOLDER STATE [WINEPREFIX]
#       as up, for the tests (the Wine prefix is OXL_SHARE_WINEPREFIX when set, the share tests'
#       own, else WINEPREFIX): writes STATE/share.txt, which the tests read (the share's path and
#       the served folder, or why this machine cannot give a share), and fails only when a share
#       that could be started did not come up. The same share is also mounted as the Linux
#       desktop mounts it, through gvfs-fuse (gvfsd on a session bus of its own, gio mount), where
#       the Debian packages gvfs-fuse and gvfs-backends are installed, and through rclone's FUSE
#       mount (its smb remote, as guest), where the package rclone is: that client keeps letter
#       case, so it can list two spellings that the server holds as one file.
#
# Needs root, /dev/fuse and the Debian packages samba, smbclient and smbnetfs (tools/install-deps.sh
# linux installs them). The server and the clients that reach it run in a network namespace of
# their own (made by unshare, entered with nsenter, its loopback brought up with iproute2's ip):
# port 445 of the machine, and a Samba that serves it, are left alone. Where no namespace can be made, they
# use the machine's loopback, and port 445 must be free. For benchmarks, by hand:
#   tools/smb-share.sh up /tmp/served /tmp/smb-share      ...      tools/smb-share.sh down /tmp/smb-share
set -eu

usage() { sed -n '2,/^set -eu/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//' >&2; exit 2; }

# True when PATH is a mount point, also one whose FUSE client has died: the kernel still lists
# it, while every access to it fails (so that mountpoint(1) cannot tell).
is_mounted() {
  local path
  path=$(realpath -m "$1")
  awk -v p="$path" '$2 == p { found = 1 } END { exit !found }' /proc/self/mounts
}

# Unmounts PATH, a FUSE mount whose client may have died.
unmount() {
  is_mounted "$1" || return 0
  fusermount3 -u "$1" 2>/dev/null || fusermount -u "$1" 2>/dev/null || umount -l "$1" 2>/dev/null ||
    true
}

# The share's own network namespace, held by a process of its own (its id in STATE/run/netns.pid)
# rather than by a mount, so that nothing of it stays once that process ends. Sets IN_NET to the
# command prefix that enters it (empty: the machine's own network).
IN_NET=()
net_up() {
  local state=$1 holder _
  IN_NET=()
  command -v unshare >/dev/null && command -v nsenter >/dev/null && command -v ip >/dev/null ||
    return 0
  setsid unshare --net sleep infinity </dev/null >/dev/null 2>&1 &
  holder=$!
  for _ in $(seq 100); do
    [ "$(readlink "/proc/$holder/ns/net" 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ] && break
    kill -0 "$holder" 2>/dev/null || return 0
    sleep 0.02
  done
  if ! nsenter "--net=/proc/$holder/ns/net" ip link set lo up 2>/dev/null; then
    kill "$holder" 2>/dev/null || true
    return 0
  fi
  echo "$holder" >"$state/run/netns.pid"
  IN_NET=(nsenter "--net=/proc/$holder/ns/net")
}
net_down() {
  local state=$1
  [ -f "$state/run/netns.pid" ] || return 0
  kill "$(cat "$state/run/netns.pid")" 2>/dev/null || true
  rm -f "$state/run/netns.pid"
}
# The namespace `up` made for STATE, for the clients started after it.
net_enter() {
  local state=$1
  IN_NET=()
  [ -f "$state/run/netns.pid" ] && IN_NET=(nsenter "--net=/proc/$(cat "$state/run/netns.pid")/ns/net")
  return 0
}
in_net() { "${IN_NET[@]}" "$@"; }

unlink_wine_share() {
  local prefix=${1:-}
  [ -n "$prefix" ] && [ -L "$prefix/dosdevices/unc/serveur/partage" ] &&
    rm -f "$prefix/dosdevices/unc/serveur/partage"
  return 0
}

# The desktop's view of the share: a session bus of its own, gvfsd and its FUSE view under
# STATE/xdg/gvfs, the share mounted with gio. Prints the share's folder in that view.
gvfs_up() {
  local state=$1 _
  mkdir -p "$state/xdg/gvfs"
  chmod 700 "$state/xdg"
  export XDG_RUNTIME_DIR="$state/xdg"
  local address
  address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$state/run/dbus.pid" \
    2>>"$state/log.dbus")
  printf '%s\n' "$address" >"$state/run/dbus.address"
  export DBUS_SESSION_BUS_ADDRESS=$address
  # In a session of their own: they outlive the shell that started them.
  # Not through in_net: a function run in the background is a shell of its own, whose id the
  # pid file would hold.
  "${IN_NET[@]}" setsid /usr/libexec/gvfsd --no-fuse >"$state/log.gvfsd" 2>&1 </dev/null &
  echo $! >"$state/run/gvfsd.pid"
  # gvfsd-fuse asks the bus for the daemon at once: were its name not yet taken, the bus would
  # start a gvfsd of its own, outside the network namespace, whose SMB client finds no server
  # there ("Connection refused"), while this one fails to take the name.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.gtk.vfs.Daemon 2>/dev/null |
      grep -q 'boolean true' && break
    sleep 0.1
  done
  setsid /usr/libexec/gvfsd-fuse "$state/xdg/gvfs" -f >"$state/log.gvfsd-fuse" 2>&1 </dev/null &
  echo $! >"$state/run/gvfsd-fuse.pid"
  for _ in $(seq 40); do mountpoint -q "$state/xdg/gvfs" && break; sleep 0.1; done
  timeout 30 gio mount -a smb://127.0.0.1/partage </dev/null >>"$state/log.gvfsd" 2>&1 || return 1
  local view="$state/xdg/gvfs/smb-share:server=127.0.0.1,share=partage"
  for _ in $(seq 40); do ls "$view" >/dev/null 2>&1 && break; sleep 0.1; done
  ls "$view" >/dev/null 2>&1 || return 1
  echo "$view"
}

gvfs_down() {
  local state=$1 name
  unmount "$state/xdg/gvfs"
  for name in gvfsd-fuse gvfsd dbus; do
    [ -f "$state/run/$name.pid" ] || continue
    kill "$(cat "$state/run/$name.pid")" 2>/dev/null || true
    rm -f "$state/run/$name.pid" 2>/dev/null || true
  done
}

# The share through rclone's FUSE mount: its configuration under STATE (a remote "serveur" of
# type smb, the guest with no password), its mount at STATE/rclone-mnt, the process's id in
# STATE/run/rclone.pid. Its other settings are those users meet (no file cache; folder listings
# kept 5 minutes, so that a change made on the server's side shows only after them). Prints the
# share's folder in that view.
rclone_up() {
  local state=$1 _
  local view="$state/rclone-mnt"
  mkdir -p "$view" "$state/rclone-cache"
  printf '[serveur]\ntype = smb\nhost = 127.0.0.1\nuser = guest\npass =\n' >"$state/rclone.conf"
  chmod 600 "$state/rclone.conf"
  RCLONE_CONFIG="$state/rclone.conf" "${IN_NET[@]}" setsid rclone mount serveur:partage "$view" \
    --vfs-cache-mode off \
    --cache-dir "$state/rclone-cache" --log-file "$state/log.rclone" </dev/null >/dev/null 2>&1 &
  echo $! >"$state/run/rclone.pid"
  for _ in $(seq 80); do
    kill -0 "$(cat "$state/run/rclone.pid")" 2>/dev/null || return 1
    mountpoint -q "$view" && ls "$view" >/dev/null 2>&1 && break
    sleep 0.25
  done
  mountpoint -q "$view" && ls "$view" >/dev/null 2>&1 || return 1
  echo "$view"
}

rclone_down() {
  local state=$1 pid
  unmount "$state/rclone-mnt"
  [ -f "$state/run/rclone.pid" ] || return 0
  pid=$(cat "$state/run/rclone.pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$state/run/rclone.pid" 2>/dev/null || true
}

down() {
  local state=$1
  rclone_down "$state"
  gvfs_down "$state"
  unmount "$state/mnt"
  if [ -f "$state/run/smbd.pid" ]; then
    local pid
    pid=$(cat "$state/run/smbd.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$state/run/smbd.pid" 2>/dev/null || true
  fi
  net_down "$state"
}

# Why this machine cannot give a share, or nothing.
why_not() {
  [ "$(id -u)" = 0 ] || { echo "the share needs root (smbd on port 445)"; return; }
  [ -r /dev/fuse ] && [ -w /dev/fuse ] ||
    { echo "/dev/fuse cannot be used: FUSE is not available here, as in a container started without it"; return; }
  local t
  for t in smbd smbclient smbnetfs; do
    command -v "$t" >/dev/null ||
      { echo "$t is missing (tools/install-deps.sh linux installs samba, smbclient and smbnetfs)"; return; }
  done
}

up() {
  local folder state=$2
  folder=$(realpath "$1")
  down "$state"
  rm -rf "$state/mnt"
  mkdir -p "$state"/{run,lock,state,cache,private,home/.smb,mnt}
  cat >"$state/smb.conf" <<CONF
[global]
  server role = standalone server
  map to guest = Bad User
  guest account = root
  smb ports = 445
  bind interfaces only = yes
  interfaces = lo
  pid directory = $state/run
  lock directory = $state/lock
  state directory = $state/state
  cache directory = $state/cache
  private dir = $state/private
  ncalrpc dir = $state/run/ncalrpc
  log file = $state/log.%m
  disable spoolss = yes
  load printers = no
  printcap name = /dev/null
[partage]
  path = $folder
  read only = no
  guest ok = yes
  force user = root
CONF
  printf '[global]\n  smb ports = 445\n  client min protocol = SMB2\n' >"$state/home/.smb/smb.conf"
  printf 'include "/etc/smbnetfs.conf"\nsmb_query_browsers false\nhost localhost\nauth "guest" ""\n' \
    >"$state/home/.smb/smbnetfs.conf"
  chmod 600 "$state"/home/.smb/*
  net_up "$state"
  if in_net bash -c 'exec 3<>/dev/tcp/127.0.0.1/445' 2>/dev/null; then
    echo "smb-share: port 445 is taken by another server (another share started by hand?)" >&2
    return 1
  fi
  in_net smbd -s "$state/smb.conf" -D
  local _
  for _ in $(seq 80); do
    in_net smbclient -N //127.0.0.1/partage -c ls >/dev/null 2>&1 && break
    sleep 0.25
  done
  HOME="$state/home" in_net smbnetfs "$state/mnt" >/dev/null 2>&1
  for _ in $(seq 80); do ls "$state/mnt/localhost/partage" >/dev/null 2>&1 && break; sleep 0.25; done
  if ! ls "$state/mnt/localhost/partage" >/dev/null 2>&1; then
    echo "smb-share: the share did not mount (see $state/log.*)" >&2
    down "$state"
    return 1
  fi
  local prefix=${3:-}
  if [ -n "$prefix" ]; then
    mkdir -p "$prefix/dosdevices/unc/serveur"
    ln -sfn "$state/mnt/localhost/partage" "$prefix/dosdevices/unc/serveur/partage"
  fi
  echo "$state/mnt/localhost/partage"
}

cmd=${1:-}
case "$cmd" in
  up)
    [ $# -ge 3 ] || usage
    reason=$(why_not)
    [ -z "$reason" ] || { echo "smb-share: $reason" >&2; exit 1; }
    up "$2" "$3" "${4:-}" ;;
  fixture-up)
    [ $# -ge 3 ] || usage
    reason=$(why_not)
    mkdir -p "$2" "$3" 2>/dev/null || true
    if ! [ -w "$3" ]; then
      # Another user's build (the tests run again as an ordinary user): the tests find no
      # share.txt, and say so.
      echo "smb-share: no share on this machine: ${reason:-$3 cannot be written}"
      exit 0
    fi
    rm -f "$3/share.txt"
    if [ -n "$reason" ]; then
      echo "unavailable=$reason" >"$3/share.txt"
      echo "smb-share: no share on this machine: $reason"
      exit 0
    fi
    share=$(up "$2" "$3" "${4:-${OXL_SHARE_WINEPREFIX:-${WINEPREFIX:-}}}")
    net_enter "$3"
    printf 'share=%s\nserved=%s\n' "$share" "$(realpath "$2")" >"$3/share.txt"
    echo "smb-share: $share"
    if ! [ -x /usr/libexec/gvfsd-fuse ] || ! command -v gio >/dev/null || ! command -v dbus-daemon >/dev/null; then
      echo "gvfs-unavailable=gvfs-fuse, gvfs-backends or dbus is missing (tools/install-deps.sh linux installs them)" >>"$3/share.txt"
    elif view=$(gvfs_up "$3"); then
      echo "gvfs=$view" >>"$3/share.txt"
      echo "smb-share: $view"
    else
      echo "smb-share: gvfs did not mount the share (see $3/log.gvfsd*)" >&2
      exit 1
    fi
    if ! command -v rclone >/dev/null; then
      echo "rclone-unavailable=rclone is missing (tools/install-deps.sh linux installs it)" >>"$3/share.txt"
    elif view=$(rclone_up "$3"); then
      echo "rclone=$view" >>"$3/share.txt"
      echo "smb-share: $view"
    else
      echo "smb-share: rclone did not mount the share (see $3/log.rclone)" >&2
      exit 1
    fi ;;
  down)
    [ $# -ge 2 ] || usage
    down "$2"
    rm -f "$2/share.txt" 2>/dev/null || true
    unlink_wine_share "${3:-${OXL_SHARE_WINEPREFIX:-${WINEPREFIX:-}}}" ;;
  *) usage ;;
esac
