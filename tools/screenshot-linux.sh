#!/usr/bin/env bash
# Pictures the Linux window on a virtual display with a window manager, the real window
# (oxl-util-demo runs what a user would) over trees made in /tmp:
#   docs/linux.png                  after a search of the small demo tree
#   docs/linux-search-progress.png  during a search of a big tree, its progress part showing
#   docs/linux-copy-progress.png    during a Copy into the folders of the big tree: its controls
#                                   off, « Échap pour arrêter » beside the progress
#   docs/linux-failure-report.png   the one report at the end of a Copy that failed in 3 folders
#   tools/screenshot-linux.sh
# With --scale FACTOR, only the first picture, on a screen scaled by FACTOR (Qt's
# QT_SCALE_FACTOR, as a desktop set to 150 % gives it): docs/linux-PERCENT.png.
#   tools/screenshot-linux.sh --scale 1.5      docs/linux-150.png
set -euo pipefail
cd "$(dirname "$0")/.."
scale=
if [ "${1:-}" = --scale ]; then
  scale=${2:?usage: tools/screenshot-linux.sh [--scale FACTOR]}
fi
tools/install-deps.sh window docs
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target oxl-util-demo make_tree >/dev/null

. tools/lib/demo-tree.sh
demo=/tmp/partage-ecoles
big=/tmp/grand-partage
rm -rf "$demo" "$big"
trap 'rm -rf "$demo" "$big"' EXIT
make_demo_tree "$demo"

if [ -n "$scale" ]; then
  percent=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 100 + 0.5 }')
  mkdir -p docs
  xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    openbox >/dev/null 2>&1 & wm=$!
    sleep 1
    QT_SCALE_FACTOR=$2 build/src/ui/qt/oxl-util-demo "$1" documents 6 2>/dev/null & app=$!
    sleep 3
    import -frame -window OXL-Util "$3"
    wait $app
    kill $wm' _ "$demo" "$scale" "docs/linux-$percent.png"
  echo "screenshot-linux: docs/linux-$percent.png"
  exit 0
fi
# 60 000 folders: the walk lasts long enough for its progress to be shown a few times.
build/bench/make_tree "$big" 60 40 25 2 >/dev/null 2>&1

mkdir -p docs
xvfb-run -a -s "-screen 0 800x500x24" bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  build/src/ui/qt/oxl-util-demo "$1" documents 6 2>/dev/null & app=$!
  sleep 3
  import -frame -window OXL-Util docs/linux.png
  wait $app
  build/src/ui/qt/oxl-util-demo --search-in-progress docs/linux-search-progress.png \
    "$2" dossier 2>/dev/null
  kill $wm' _ "$demo" "$big"

# A model to distribute, and three of the folders found holding a folder of its name, which
# no file can replace.
mkdir -p "$demo/Modeles"
echo "circulaire" > "$demo/Modeles/circulaire.odt"
for folder in Ecole-Nord/Classes/CM2 Ecole-Sud/Administration College-Est/Classes/6e-A; do
  mkdir -p "$demo/$folder/Documents/circulaire.odt"
done
xvfb-run -a -s "-screen 0 800x500x24" bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  build/src/ui/qt/oxl-util-demo --copy-in-progress docs/linux-copy-progress.png \
    "$2" dossier "$1/Modeles/circulaire.odt" 2>/dev/null
  build/src/ui/qt/oxl-util-demo --failure-report docs/linux-failure-report.png \
    "$1" documents "$1/Modeles/circulaire.odt" 2>/dev/null
  kill $wm' _ "$demo" "$big"
echo "screenshot-linux: docs/linux.png docs/linux-search-progress.png docs/linux-copy-progress.png docs/linux-failure-report.png"
