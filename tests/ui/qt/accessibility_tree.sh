#!/usr/bin/env bash
# The Linux window read through a real accessibility bus: on a virtual display of its own and a
# D-Bus session of its own, the window after a search is read by accessibility_tree.py and what
# it read is compared with the expected tree.
#   accessibility_tree.sh DEMO_PROGRAM EXPECTED_FILE
set -euo pipefail
program=$1 expected=$2
# The D-Bus daemon refuses to start for a user without an account: nothing to read then.
if ! getent passwd "$(id -u)" >/dev/null; then
  echo "accessibility_tree: uid $(id -u) has no account, which a D-Bus session needs: skipped"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
display_file="$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$display_file")"
# The tree searched: two folders found at start, three once "docs" is searched through the bus.
mkdir -p "$work/racine/ecole/docs" "$work/racine/lycee/docs" "$work/racine/college/docs"
# The pointer in the screen's corner, away from the window, so that no hint shows in panel 0.
/usr/bin/python3 -c '
import ctypes
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_int] * 2
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
x.XWarpPointer(display, 0, x.XDefaultRootWindow(display), 0, 0, 0, 0, 0, 0)
x.XCloseDisplay(display)'
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
dbus-run-session -- bash -c '
  "$1" "$2/racine/" ecole 30 2>/dev/null & app=$!
  /usr/bin/python3 "$3/accessibility_tree.py" "$(basename "$1")" "$2/racine/" docs >"$2/read"
  status=$?
  kill $app 2>/dev/null
  exit $status' _ "$program" "$work" "$here" 2>/dev/null
diff -u "$expected" "$work/read"
