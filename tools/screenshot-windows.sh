#!/usr/bin/env bash
# Pictures the Windows window after a search as docs/windows.png: the real window, driven
# through a search by the test helper oxl_window_showcase, under Wine on a virtual display, in
# a Wine desktop of its own (which draws the window's frame), over a small demo tree on the
# Wine prefix's drive C:.
#   tools/screenshot-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows docs
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target oxl_window_showcase >/dev/null

build=build-win32
. tools/lib/wine-env.sh
. tools/lib/demo-tree.sh
use_wine_prefix "$PWD/.wine-screenshot"
demo="$WINEPREFIX/drive_c/Partage"
place="$PWD/$build/screenshot-place.txt"
rm -rf "$demo" "$place"
mkdir -p "$demo/Modeles" docs
echo x > "$demo/Modeles/consignes.odt"
make_demo_tree "$demo"

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  wineboot -i && wineserver -w
  . tools/lib/wine-env.sh
  add_wine_fonts
  wine explorer /desktop=OXL-Util,900x540 "$1" "$(winepath -w "$2")" "C:\\Partage\\" documents \
    "C:\\Partage\\Modeles\\consignes.odt" 6 >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -s "$2" ] && break; sleep 0.2; done
  sleep 2  # the tooltip of "Copier", under the resting mouse
  read -r left top right bottom < "$2"
  margin=12
  import -window root -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" +repage docs/windows.png
  wineserver -k' _ "$build/tests/oxl_window_showcase.exe" "$place"
rm -rf "$demo" "$place"
echo "screenshot-windows: docs/windows.png"
