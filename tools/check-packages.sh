#!/usr/bin/env bash
# Checks the two packages the way a distribution and a user meet them:
#   lint: builds both packages (tools/package.sh deb, zip) and checks them as a distribution
#        does, failing on any error or warning: lintian -EvIL +pedantic on the .deb,
#        desktop-file-validate on its two desktop entries, mandoc -T lint -W all on its manual pages,
#        appstreamcli validate --pedantic on its AppStream entry; then the zip holds the
#        licence and the third-party notices, and both .exe name the copyright. No root needed.
#   deb: installed with apt-get in a fresh Debian 12 root (debootstrap; the bare root is kept in
#        /var/tmp/oxl-debian-base, each check works in a copy of its own), its oxl run on a small
#        tree and its manual page looked for, then the window started on a virtual display:
#        docs/package-deb.png
#   zip: unpacked into an empty folder, its oxl.exe run on a small tree under Wine in a new
#        prefix, then the window started there: docs/package-zip.png
#   reproducible: the last commit cloned twice, into two folders of different names, and its .deb
#        built in each (tools/package.sh deb): the two must be the same bytes. Every date in it
#        is SOURCE_DATE_EPOCH, or the last commit's time.
# deb and zip check the packages built before (tools/package.sh); deb needs root (chroot).
# Each check takes a free display and folders of its own: two checks at once do not collide.
#   tools/check-packages.sh [lint] [deb] [zip] [reproducible]     (default: all four)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
. tools/lib/wine-env.sh
[ $# -eq 0 ] && set -- lint deb zip reproducible

# The AppStream id, which names the desktop entry and the AppStream entry.
app_id=fr.oxl_util.oxlutil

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
  local deb zip tree out status=0 exe page entry
  tools/install-deps.sh lint
  tools/package.sh deb >/dev/null
  tools/package.sh zip >/dev/null
  deb=$(ls -t build/oxl-util_*_amd64.deb | head -n 1)
  zip=$(ls -t build-win32/oxl-util-*-win32.zip | head -n 1)
  tree=$(mktemp -d)
  # Traps are the whole script's: each one set in a check takes itself off once run.
  trap "rm -rf '$tree'; trap - RETURN" RETURN
  dpkg-deb -x "$deb" "$tree"

  echo "check-packages: lintian -EvIL +pedantic $deb"
  out=$(lintian -EvIL +pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
  printf '%s\n' "$out" | grep -v '^running with root privileges' || true
  if [ $status != 0 ] || printf '%s\n' "$out" | grep -q '^[EW]: '; then
    echo "check-packages: lintian finds errors or warnings (status $status)" >&2
    return 1
  fi
  echo "check-packages: lintian clean: no error, no warning"
  # The entry under the AppStream id, and the one under its former name, kept out of the menus.
  for entry in $app_id oxl-util; do
    echo "check-packages: desktop-file-validate usr/share/applications/$entry.desktop"
    quiet_or_fail desktop-file-validate "$tree/usr/share/applications/$entry.desktop"
  done
  # One page a call: mandoc uncompresses only the first file it is given.
  for page in oxl-util oxl; do
    echo "check-packages: mandoc -T lint -W all usr/share/man/man1/$page.1.gz"
    quiet_or_fail mandoc -T lint -W all "$tree/usr/share/man/man1/$page.1.gz"
  done
  echo "check-packages: appstreamcli validate --pedantic --no-net usr/share/metainfo/$app_id.metainfo.xml"
  out=$(appstreamcli validate --pedantic --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    status=$?
  printf '%s\n' "$out"
  if [ $status != 0 ] || printf '%s\n' "$out" | grep -qE '^[EWIP]: '; then
    echo "check-packages: appstreamcli finds fault (status $status)" >&2
    return 1
  fi
  echo "check-packages: appstreamcli clean, pedantic notes included"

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

# start_xvfb FILE: starts a virtual display on a display number nobody holds (Xvfb picks it) and
# writes that number into FILE; sets xvfb_pid. Run inside the chroot too, where it is a copy.
start_xvfb_source='
start_xvfb() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 900x520x24 3>"$1" 2>/dev/null & xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    kill -0 $xvfb_pid 2>/dev/null || break
    sleep 0.1
  done
  echo "check-packages: Xvfb gave no display" >&2
  return 1
}'
eval "$start_xvfb_source"

# debian_base: a bare Debian 12 root, made once and kept in /var/tmp for the next checks; made
# under a lock, so that two checks at once make it only once and never see it half made.
debian_base=/var/tmp/oxl-debian-base
make_debian_base() {
  local lock made
  exec {lock}>"$debian_base.lock"
  flock "$lock"
  if [ ! -f "$debian_base/.ready" ]; then
    made=$(mktemp -d /var/tmp/oxl-debian-base.XXXXXX)
    chmod 0755 "$made"
    debootstrap --variant=minbase bookworm "$made" >"$made.log" 2>&1 ||
      { tail -5 "$made.log" >&2; rm -rf "$made" "$made.log"; exec {lock}>&-; return 1; }
    rm -f "$made.log"
    cp /etc/apt/sources.list.d/debian.sources "$made/etc/apt/sources.list.d/" 2>/dev/null &&
      rm -f "$made/etc/apt/sources.list" || true
    touch "$made/.ready"
    rm -rf "$debian_base"
    mv "$made" "$debian_base"
  fi
  exec {lock}>&-
}

# Writes a picture into docs/ in one step: a second check at once never leaves half of one.
keep_picture() {
  cp "$1" "$here/docs/.$2.$$" && mv -f "$here/docs/.$2.$$" "$here/docs/$2"
}

check_deb() {
  local deb root d
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  deb=$(ls -t build/oxl-util_*_amd64.deb | head -n 1)
  make_debian_base
  # A root of this check's own: two checks at once each have theirs.
  root=$(mktemp -d /var/tmp/oxl-deb-check.XXXXXX)
  trap "for d in proc dev sys; do umount -l '$root'/\$d 2>/dev/null || true; done; rm -rf '$root'
    trap - RETURN EXIT" RETURN EXIT
  chmod 0755 "$root"
  cp -a "$debian_base/." "$root/" && cp "$deb" "$root/tmp/oxl-util.deb"
  cp /etc/resolv.conf "$root/etc/" 2>/dev/null || true
  for d in proc dev sys; do mount --bind /$d "$root/$d"; done
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    START_XVFB="$start_xvfb_source" bash -euc '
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
    eval "$START_XVFB"
    start_xvfb /tmp/display
    export DISPLAY=":$(head -n 1 /tmp/display)"
    mkdir -m 0700 -p /tmp/xdg
    XDG_RUNTIME_DIR=/tmp/xdg oxl-util & program=$!
    sleep 3
    kill -0 $program || { echo "check-packages: oxl-util did not keep running" >&2; exit 1; }
    import -window root /tmp/shot.png
    echo "check-packages: oxl-util showed its window on the display $DISPLAY"
    kill $program && wait $program 2>/dev/null || true
    kill $xvfb_pid'
  keep_picture "$root/tmp/shot.png" package-deb.png
  echo "check-packages: the installed program shows its window: docs/package-deb.png"
}

check_zip() {
  local zip dir xvfb_pid wm program
  tools/install-deps.sh docs windows
  zip=$(ls -t "$here"/build-win32/oxl-util-*-win32.zip | head -n 1)
  dir=$(mktemp -d)
  (cd "$dir" && unzip -q "$zip")
  use_wine_prefix "$dir/prefix"
  start_xvfb "$dir/display"
  export DISPLAY=":$(head -n 1 "$dir/display")"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  hold_wine_session
  mkdir -p "$dir/arbre/a/public" "$dir/arbre/b/public"
  [ "$(cd "$dir" && wine oxl.exe search arbre public 2>&1 | tail -n 1 | tr -d '\r')" = "2 dossier(s) trouvé(s)" ] ||
    { echo "check-packages: oxl.exe does not search" >&2; exit 1; }
  echo "check-packages: $(cd "$dir" && wine oxl.exe --version | tr -d '\r') searches beside oxl-util.exe"
  openbox >/dev/null 2>&1 & wm=$!
  (cd "$dir" && wine oxl-util.exe) & program=$!
  sleep 6
  kill -0 $program || { echo "check-packages: oxl-util.exe did not keep running" >&2; exit 1; }
  import -window root "$dir/shot.png"
  echo "check-packages: oxl-util.exe showed its window on the display $DISPLAY"
  keep_picture "$dir/shot.png" package-zip.png
  end_wine_sessions
  kill $wm $xvfb_pid 2>/dev/null || true
  rm -rf "$dir"
  echo "check-packages: the zip's program shows its window and icon: docs/package-zip.png"
}

check_reproducible() {
  local work checkout
  # Two clones of the last commit, in folders of different names, each build the .deb afresh.
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "check-packages: the changes not committed are left out: the last commit is built"
  work=$(mktemp -d)
  trap "rm -rf '$work'; trap - RETURN" RETURN
  for checkout in one second-checkout; do
    git clone -q "$here" "$work/$checkout"
    (cd "$work/$checkout" &&
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOXL_BUILD_TESTS=OFF \
        -DOXL_BUILD_BENCH=OFF >/dev/null &&
      tools/package.sh deb >"$work/$checkout.log" 2>&1) ||
      { tail -20 "$work/$checkout.log" >&2; echo "check-packages: the .deb did not build" >&2; return 1; }
  done
  cmp "$work"/one/build/oxl-util_*_amd64.deb "$work"/second-checkout/build/oxl-util_*_amd64.deb ||
    { echo "check-packages: two builds of $(git rev-parse --short HEAD) differ" >&2; return 1; }
  echo "check-packages: two builds of $(git rev-parse --short HEAD) in two checkouts give the same" \
    ".deb, $(sha256sum "$work"/one/build/oxl-util_*_amd64.deb | cut -c1-16)..."
}

for part in "$@"; do
  case "$part" in
    lint) check_lint ;;
    deb) check_deb ;;
    zip) check_zip ;;
    reproducible) check_reproducible ;;
    *) echo "usage: tools/check-packages.sh [lint] [deb] [zip] [reproducible]" >&2; exit 2 ;;
  esac
done
