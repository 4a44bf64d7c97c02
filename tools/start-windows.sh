#!/usr/bin/env bash
# Builds the 32-bit Windows program and starts it under Wine on this machine's display, in a
# Wine prefix of its own (.wine-start/).
#   tools/start-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target oxl-util >/dev/null
[ -n "${DISPLAY:-}" ] || { echo "start-windows: no display to show the window on (DISPLAY is unset)" >&2; exit 1; }
# Wine spells the Windows names as Unix file names in the locale's character set: without a
# UTF-8 locale (a bare machine has none set) names outside ASCII cannot be created at all.
export LC_ALL=C.UTF-8
export WINEPREFIX="$PWD/.wine-start" WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install Mono or Gecko
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i && wineserver -w
  # Wine's own fonts, in the prefix: Tahoma behind "MS Shell Dlg", Marlett for the frame.
  ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
exec wine build-win32/src/ui/win32/oxl-util.exe
