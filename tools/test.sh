#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build natively (and, started as root, once
# more as an ordinary user), then the Windows build under Wine, then the packages' checks.
# Installs what it needs first, all at once: the window's build and what the tests use beside it
# (virtual displays, the accessibility bus, the FUSE mirror, the Samba share and its clients),
# the Windows cross-build and Wine, the package build and the distribution's checkers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

parts=(linux windows packaging lint)
echo "test: the Debian packages the build and the tests need (installed only when missing):" \
  "$(tools/install-deps.sh --list "${parts[@]}" | paste -sd ' ')"
tools/install-deps.sh "${parts[@]}"
tools/check-layers.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# Started as root, the same tests once more as an ordinary user: none may come to need root.
if [ "$(id -u)" = 0 ]; then tools/test-as-user.sh -j "$jobs"; fi
tools/test-sanitizers.sh

tools/test-windows.sh

# Both packages as a distribution checks them (lintian, desktop entry, manual pages, AppStream),
# and the .deb built twice from the last commit, in two checkouts: the same bytes.
tools/check-packages.sh lint reproducible
