#!/usr/bin/env bash
# Checks the two packages the way a distribution and a user meet them:
#   lint: builds both packages (tools/package.sh deb, zip) and checks them as a distribution
#        does, failing on any error or warning: lintian -EvIL +pedantic on the .deb,
#        desktop-file-validate on its desktop entry, mandoc -T lint -W all on its manual pages,
#        appstreamcli validate --pedantic on its AppStream entry; then the zip holds the
#        licence and the third-party notices, and both .exe name the copyright. No root needed.
#   deb: installed with apt-get in a fresh Debian 12 root (debootstrap), its oxl run on a small
#        tree and its manual page looked for, then the window started on a virtual display:
#        docs/package-deb.png
#   zip: unpacked into an empty folder, its oxl.exe run on a small tree under Wine in a new
#        prefix, then the window started there: docs/package-zip.png
# deb and zip check the packages built before (tools/package.sh); deb needs root (chroot).
#   tools/check-packages.sh [lint] [deb] [zip]     (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
. tools/lib/wine-env.sh
[ $# -eq 0 ] && set -- lint deb zip

# The component id is the desktop entry's own name, oxl-util.desktop, the name the entry has
# always been installed under; AppStream would rather have a reverse domain name without a
# hyphen, which would mean renaming the entry. These two notes about it are the only ones let
# through.
appstream_explained='cid-desktopapp-is-not-rdns oxl-util.desktop$|cid-contains-hyphen oxl-util.desktop$'

# Runs a checker, shows what it says, and fails when it fails or says anything at all.
quiet_or_fail() {
  local out status=0
  out=$("$@" 2>&1) || status=$?
  [ -z "$out" ] || printf '%s\n' "$out"
  if [ $status != 0 ] || [ -n "$out" ]; then
    echo "check-packages: $1 finds fault (status $status)" >&2
    return 1
  fi
  echo "check-packages: $1 clean"
}

check_lint() {
  local deb zip tree out status=0 exe page
  tools/install-deps.sh lint
  tools/package.sh deb >/dev/null
  tools/package.sh zip >/dev/null
  deb=$(ls -t build/oxl-util_*_amd64.deb | head -n 1)
  zip=$(ls -t build-win32/oxl-util-*-win32.zip | head -n 1)
  tree=$(mktemp -d)
  trap "rm -rf '$tree'" RETURN
  dpkg-deb -x "$deb" "$tree"

  echo "check-packages: lintian -EvIL +pedantic $deb"
  out=$(lintian -EvIL +pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
  printf '%s\n' "$out" | grep -v '^running with root privileges' || true
  if [ $status != 0 ] || printf '%s\n' "$out" | grep -q '^[EW]: '; then
    echo "check-packages: lintian finds errors or warnings (status $status)" >&2
    return 1
  fi
  echo "check-packages: lintian clean: no error, no warning"
  echo "check-packages: desktop-file-validate usr/share/applications/oxl-util.desktop"
  quiet_or_fail desktop-file-validate "$tree/usr/share/applications/oxl-util.desktop"
  # One page a call: mandoc uncompresses only the first file it is given.
  for page in oxl-util oxl; do
    echo "check-packages: mandoc -T lint -W all usr/share/man/man1/$page.1.gz"
    quiet_or_fail mandoc -T lint -W all "$tree/usr/share/man/man1/$page.1.gz"
  done
  echo "check-packages: appstreamcli validate --pedantic --no-net usr/share/metainfo/oxl-util.metainfo.xml"
  out=$(appstreamcli validate --pedantic --no-net "$tree/usr/share/metainfo/oxl-util.metainfo.xml" 2>&1) ||
    status=$?
  printf '%s\n' "$out"
  # 0: valid, 3: notes found; anything else is the validator failing to run.
  if [ $status != 0 ] && [ $status != 3 ]; then
    echo "check-packages: appstreamcli did not run (status $status)" >&2
    return 1
  fi
  if printf '%s\n' "$out" | grep -E '^[EWIP]: ' | grep -Ev "$appstream_explained" >&2; then
    echo "check-packages: appstreamcli finds fault beyond the component id's two notes" >&2
    return 1
  fi
  echo "check-packages: appstreamcli clean but for the component id's two notes, explained"

  echo "check-packages: $zip"
  unzip -l "$zip"
  for f in oxl-util.exe oxl.exe LISEZMOI.txt LICENSE.txt THIRD-PARTY.txt; do
    unzip -l "$zip" "$f" >/dev/null || { echo "check-packages: the zip has no $f" >&2; return 1; }
  done
  (cd "$tree" && unzip -q "$here/$zip" oxl-util.exe oxl.exe)
  for exe in oxl-util.exe oxl.exe; do
    # The version block's texts are UTF-16.
    strings -el "$tree/$exe" | grep -qx 'Copyright (c) 2026 OXL-Util contributors, licence MIT' ||
      { echo "check-packages: $exe names no copyright in its version block" >&2; return 1; }
  done
  echo "check-packages: the zip holds LICENSE.txt and THIRD-PARTY.txt; both .exe name the copyright"
}

check_deb() {
  local deb base=/var/tmp/oxl-debian-base root=/var/tmp/oxl-deb-check
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  deb=$(ls -t build/oxl-util_*_amd64.deb | head -n 1)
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
    for page in oxl oxl-util; do
      [ -f /usr/share/man/man1/$page.1.gz ] || { echo "check-packages: no $page(1)" >&2; exit 1; }
    done
    echo "check-packages: $(oxl --version) searches, the manual pages are oxl(1) and oxl-util(1)"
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
  tools/install-deps.sh docs windows
  zip=$(ls -t "$here"/build-win32/oxl-util-*-win32.zip | head -n 1)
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
    lint) check_lint ;;
    deb) check_deb ;;
    zip) check_zip ;;
    *) echo "usage: tools/check-packages.sh [lint] [deb] [zip]" >&2; exit 2 ;;
  esac
done
