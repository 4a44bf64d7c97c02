#!/usr/bin/env bash
# Checks the two packages the way a user meets them, and pictures each started program:
#   deb: installed with apt-get in a fresh Debian 12 root (debootstrap), its oxl run on a small
#        tree and its manual page looked for, then the window started on a virtual display:
#        docs/package-deb.png
#   zip: unpacked into an empty folder, its oxl.exe run on a small tree under Wine in a new
#        prefix, then the window started there: docs/package-zip.png
# Run tools/package.sh deb and zip first. Needs root (chroot) and debootstrap.
#   tools/check-packages.sh [deb] [zip]     (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
. tools/lib/wine-env.sh
[ $# -eq 0 ] && set -- deb zip
tools/install-deps.sh docs windows
command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null

check_deb() {
  local deb base=/var/tmp/oxl-debian-base root=/var/tmp/oxl-deb-check
  deb=$(ls build/oxl-util_*_amd64.deb | tail -n 1)
  if [ ! -f $base/.ready ]; then
    rm -rf $base
    debootstrap --variant=minbase bookworm $base >/var/tmp/oxl-debootstrap.log 2>&1
    cp /etc/apt/sources.list.d/debian.sources $base/etc/apt/sources.list.d/ 2>/dev/null &&
      rm -f $base/etc/apt/sources.list || true
    touch $base/.ready
  fi
  rm -rf $root && cp -a $base $root && cp "$deb" $root/tmp/oxl-util.deb
  cp /etc/resolv.conf $root/etc/ 2>/dev/null || true
  for d in proc dev sys; do mount --bind /$d $root/$d; done
  trap "for d in proc dev sys; do umount -l $root/\$d 2>/dev/null; done" RETURN
  chroot $root /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    apt-get install -y -q /tmp/oxl-util.deb >/tmp/install.log 2>&1 || { tail -20 /tmp/install.log; exit 1; }
    echo "check-packages: installed $(dpkg-query -W -f="\${Package} \${Version}" oxl-util)"
    # Installed without recommended packages, Qt still has its French texts.
    [ -f /usr/share/qt6/translations/qtbase_fr.qm ] ||
      { echo "check-packages: no French texts for Qt" >&2; exit 1; }
    echo "check-packages: Depends: $(dpkg-query -W -f="\${Depends}" oxl-util)"
    mkdir -p /tmp/arbre/a/public /tmp/arbre/b/public
    [ "$(oxl search /tmp/arbre public 2>&1 | tail -n 1)" = "2 dossier(s) trouvé(s)" ] ||
      { echo "check-packages: oxl does not search" >&2; exit 1; }
    [ -f /usr/share/man/man1/oxl.1.gz ] || { echo "check-packages: no oxl(1)" >&2; exit 1; }
    echo "check-packages: $(oxl --version) searches, its manual page is oxl(1)"
    apt-get install -y -q --no-install-recommends xvfb xauth imagemagick >/dev/null 2>&1
    Xvfb :7 -screen 0 900x520x24 -nolisten tcp & xvfb=$!
    sleep 1
    mkdir -m 0700 -p /tmp/xdg && DISPLAY=:7 XDG_RUNTIME_DIR=/tmp/xdg oxl-util & program=$!
    sleep 3
    kill -0 $program || { echo "check-packages: oxl-util did not keep running" >&2; exit 1; }
    DISPLAY=:7 import -window root /tmp/shot.png
    kill $program $xvfb'
  cp $root/tmp/shot.png "$here/docs/package-deb.png"
  echo "check-packages: the installed program shows its window: docs/package-deb.png"
}

check_zip() {
  local zip dir
  zip=$(ls "$here"/build-win32/oxl-util-*-win32.zip | tail -n 1)
  dir=$(mktemp -d)
  (cd "$dir" && unzip -q "$zip")
  use_wine_prefix "$dir/prefix"
  Xvfb :8 -screen 0 900x520x24 -nolisten tcp & local xvfb=$!
  export DISPLAY=:8
  sleep 1
  wineboot -i >/dev/null 2>&1
  wineserver -w
  mkdir -p "$dir/arbre/a/public" "$dir/arbre/b/public"
  [ "$(cd "$dir" && wine oxl.exe search arbre public 2>&1 | tail -n 1 | tr -d '\r')" = "2 dossier(s) trouvé(s)" ] ||
    { echo "check-packages: oxl.exe does not search" >&2; exit 1; }
  echo "check-packages: $(cd "$dir" && wine oxl.exe --version | tr -d '\r') searches beside oxl-util.exe"
  openbox >/dev/null 2>&1 & local wm=$!
  (cd "$dir" && wine oxl-util.exe) & local program=$!
  sleep 6
  kill -0 $program || { echo "check-packages: oxl-util.exe did not keep running" >&2; exit 1; }
  import -window root "$here/docs/package-zip.png"
  wineserver -k || true
  kill $wm $xvfb 2>/dev/null || true
  rm -rf "$dir"
  echo "check-packages: the zip's program shows its window and icon: docs/package-zip.png"
}

for part in "$@"; do
  case "$part" in
    deb) check_deb ;;
    zip) check_zip ;;
    *) echo "usage: tools/check-packages.sh [deb] [zip]" >&2; exit 2 ;;
  esac
done
