#!/usr/bin/env bash
# Builds a package of the program: the window's program and the command line oxl.
#   tools/package.sh deb    Debian package of the Linux program, in build/
#   tools/package.sh zip    portable zip of the 32-bit Windows program, in build-win32/
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
case "${1:-}" in
  deb)
    tools/install-deps.sh window packaging
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$jobs" --target oxl-util oxl oxl_man_page oxl_changelog
    (cd build && cpack -G DEB)
    ls build/*.deb
    ;;
  zip)
    tools/install-deps.sh windows
    cmake --preset win32 >/dev/null
    cmake --build build-win32 -j "$jobs" --target oxl-util oxl
    (cd build-win32 && cpack -G ZIP)
    ls build-win32/*.zip
    ;;
  *)
    echo "usage: tools/package.sh deb|zip" >&2
    exit 2
    ;;
esac
