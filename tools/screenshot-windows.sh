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
# Wine spells the Windows names as Unix file names in the locale's character set: without a
# UTF-8 locale (a bare machine has none set) names outside ASCII cannot be created at all.
export LC_ALL=C.UTF-8
export WINEPREFIX="$PWD/.wine-screenshot" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install Mono or Gecko
demo="$WINEPREFIX/drive_c/Partage"
place="$PWD/$build/screenshot-place.txt"
rm -rf "$demo" "$place"
mkdir -p "$demo/Modeles" docs
echo x > "$demo/Modeles/consignes.odt"
for school in Ecole-Nord Ecole-Sud College-Est; do
  for class in CM1 CM2 6e-A; do
    mkdir -p "$demo/$school/Classes/$class/Documents"
    echo x > "$demo/$school/Classes/$class/Documents/consignes.odt"
  done
  mkdir -p "$demo/$school/Administration/Documents" "$demo/$school/Photos"
done

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  wineboot -i && wineserver -w
  # Wine finds its own fonts (Tahoma behind "MS Shell Dlg", Marlett for the frame) in the
  # prefix.
  ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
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
