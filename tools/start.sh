#!/usr/bin/env bash
# Builds the program and starts it: the Linux window (Qt 6 Widgets) on the desktop's display.
# Each step says what it does first; the build shows its progress, one line a compiled file.
# It installs only what building and starting the window needs (tools/install-deps.sh window):
# the tests' file server, virtual display and accessibility bus come with tools/test.sh.
#   tools/start.sh            builds, then starts the window
#   tools/start.sh --no-run   builds only, and says how to start it (a machine without a display)
set -euo pipefail
cd "$(dirname "$0")/.."
run=1
case "${1:-}" in
  "") ;;
  --no-run) run=0 ;;
  *) echo "usage: tools/start.sh [--no-run]" >&2; exit 2 ;;
esac
step() { echo "start: $*"; }

step "1/4 the Debian packages that building and starting the window need (installed only when" \
  "missing): $(tools/install-deps.sh --list window | paste -sd ' ')"
tools/install-deps.sh window
step "2/4 configuring the build in build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
step "3/4 building the window's program"
cmake --build build -j "$(nproc)" --target oxl-util
if [ $run = 0 ]; then
  step "4/4 built: build/src/ui/qt/oxl-util starts the window"
  exit 0
fi
step "4/4 starting build/src/ui/qt/oxl-util"
exec build/src/ui/qt/oxl-util
