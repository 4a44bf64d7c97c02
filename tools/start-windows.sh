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
. tools/lib/wine-env.sh
use_wine_prefix "$PWD/.wine-start"
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i && wineserver -w
  add_wine_fonts
fi
exec wine build-win32/src/ui/win32/oxl-util.exe
