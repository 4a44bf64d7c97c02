#!/usr/bin/env bash
# Builds the program and starts it.
#   tools/start.sh [FOLDER] [FILTER]
# For now this runs the search walk from FOLDER (default: the current folder) with FILTER
# (default: ".", every file with a dot in its path) and prints what it finds.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
tools/install-deps.sh linux
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
folder=${1:-$here}
filter=${2:-.}
exec build/bench/walk_bench "$folder" "$filter" --print
