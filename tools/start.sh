#!/usr/bin/env bash
# Builds the program and starts it: the Linux window (Qt 6 Widgets) on the desktop's display.
#   tools/start.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh linux
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec build/src/ui/qt/oxl-util
