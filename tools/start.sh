#!/usr/bin/env bash
# Builds the program and starts it: the Linux window (Qt 6 Widgets) on the desktop's display.
# Each step says what it does first; the build shows its progress, one line a compiled file.
#   tools/start.sh
set -euo pipefail
cd "$(dirname "$0")/.."
step() { echo "start: $*"; }

step "1/4 the Debian packages the build needs (installed only when missing)"
tools/install-deps.sh linux
step "2/4 configuring the build in build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
step "3/4 building the window's program"
cmake --build build -j "$(nproc)" --target oxl-util
step "4/4 starting build/src/ui/qt/oxl-util"
exec build/src/ui/qt/oxl-util
