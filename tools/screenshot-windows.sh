#!/usr/bin/env bash
# Pictures the Windows window: docs/windows.png after a search, docs/windows-search-progress.png
# during a search of a big tree (the progress part of the status bar),
# docs/windows-copy-progress.png during a Copy into the folders of the big tree (its controls
# off, « Échap pour arrêter » beside the progress), and docs/windows-failure-report.png (the one
# report of a Delete's failures over the window). The
# real window, driven by the test helper oxl_window_showcase, under Wine on a virtual display,
# in a Wine desktop of its own (which draws the window's frame), over demo trees on the Wine
# prefix's drive C:.
#   tools/screenshot-windows.sh
# With --scale FACTOR, only the first picture, with the system's DPI set to 96 times FACTOR as
# the display scale of Windows sets it (Wine's LogPixels): docs/windows-PERCENT.png.
#   tools/screenshot-windows.sh --scale 1.5    docs/windows-150.png
set -euo pipefail
cd "$(dirname "$0")/.."
scale=1 only_first=0
if [ "${1:-}" = --scale ]; then
  scale=${2:?usage: tools/screenshot-windows.sh [--scale FACTOR]}
  only_first=1
fi
percent=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 100 + 0.5 }')
dpi=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 96 + 0.5 }')
desktop=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 900 * s, 540 * s }')
screen=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1024 * (s > 1 ? s : 1), 768 * (s > 1 ? s : 1) }')
tools/install-deps.sh windows docs
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target oxl_window_showcase >/dev/null

build=build-win32
. tools/lib/wine-env.sh
. tools/lib/demo-tree.sh
use_wine_prefix "$PWD/.wine-screenshot"
demo="$WINEPREFIX/drive_c/Partage"
big="$WINEPREFIX/drive_c/Archives"
place="$PWD/$build/screenshot-place.txt"
rm -rf "$demo" "$big" "$place"
mkdir -p "$demo/Modeles" docs
echo x > "$demo/Modeles/consignes.odt"
make_demo_tree "$demo"
# A big tree: a walk through it lasts long enough to be pictured in progress.
for year in $(seq 2001 2030); do
  for client in $(seq -w 1 150); do
    mkdir -p "$big/$year/Client-$client/"{Devis,Factures,Documents}
  done
done

xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
  set -e
  wineboot -i && wineserver -w
  . tools/lib/wine-env.sh
  add_wine_fonts
  showcase=$1 place=$2 dpi=$3 desktop=$4 percent=$5 only_first=$6
  # The display scale: every program started afterwards reads it.
  if [ "$dpi" = 96 ]; then
    wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true
  else
    wine reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  fi
  # picture PNG SETTLE_SECONDS SHOWCASE_ARGUMENTS...: the window and a margin around it, once
  # the showcase has written its place and SETTLE_SECONDS have passed.
  picture() {
    local png=$1 settle=$2
    shift 2
    rm -f "$place"
    wine explorer /desktop=OXL-Util,"$desktop" "$showcase" "$@" >/dev/null 2>&1 &
    for _ in $(seq 150); do [ -s "$place" ] && break; sleep 0.2; done
    [ -s "$place" ] || { echo "screenshot-windows: no window for $png" >&2; exit 1; }
    sleep "$settle"
    read -r left top right bottom < "$place"
    margin=12
    import -window root -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" +repage "$png"
    wineserver -k || true
    wineserver -w || true
  }
  wplace=$(winepath -w "$place")
  # After a search: the tooltip of "Copier", under the resting mouse.
  if [ "$only_first" = 1 ]; then
    picture "docs/windows-$percent.png" 2 "$wplace" "C:\\Partage\\" documents \
      "C:\\Partage\\Modeles\\consignes.odt" 6
    wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true
    wineserver -w || true
    exit 0
  fi
  picture docs/windows.png 2 "$wplace" "C:\\Partage\\" documents \
    "C:\\Partage\\Modeles\\consignes.odt" 6
  picture docs/windows-search-progress.png 2 --search-paused-after 700 "$wplace" \
    "C:\\Archives\\" documents
  picture docs/windows-copy-progress.png 2 --copy-held-at 1500 "$wplace" "C:\\Archives\\" \
    devis "C:\\Partage\\Modeles\\consignes.odt"
  picture docs/windows-failure-report.png 2 --delete-gone 3 "$wplace" "C:\\Partage\\" \
    consignes.odt' _ "$build/tests/oxl_window_showcase.exe" "$place" "$dpi" "$desktop" \
  "$percent" "$only_first"
rm -rf "$demo" "$big" "$place"
if [ "$only_first" = 1 ]; then
  echo "screenshot-windows: docs/windows-$percent.png"
else
  echo "screenshot-windows: docs/windows.png docs/windows-search-progress.png docs/windows-copy-progress.png docs/windows-failure-report.png"
fi
