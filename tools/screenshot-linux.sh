#!/usr/bin/env bash
# Pictures the Linux window after a search as docs/linux.png: the real window (oxl-util-demo
# runs the search a user would) on a virtual display with a window manager, over a small demo
# tree in /tmp.
#   tools/screenshot-linux.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh linux docs
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target oxl-util-demo >/dev/null

. tools/lib/demo-tree.sh
demo=/tmp/partage-ecoles
rm -rf "$demo"
trap 'rm -rf "$demo"' EXIT
make_demo_tree "$demo"

mkdir -p docs
xvfb-run -a -s "-screen 0 800x500x24" bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  build/src/ui/qt/oxl-util-demo "$1" documents 6 2>/dev/null & app=$!
  sleep 3
  import -frame -window OXL-Util docs/linux.png
  wait $app
  kill $wm' _ "$demo"
echo "screenshot-linux: docs/linux.png"
