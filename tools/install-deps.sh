#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, and says
# which it installs.
#   tools/install-deps.sh [--list] [window] [linux] [windows] [docs] [packaging] [lint] [pictures]
#                         [bench]                                  (default: linux and windows)
# --list: prints the packages of the parts named, one a line, and installs nothing.
# window: what building the Linux window (and the command line oxl) and starting it needs: the
# compiler, CMake, Qt 6, ICU, the window's fonts and Qt's French texts (tools/start.sh). linux:
# that and what the Linux tests need beside it: a virtual display and the accessibility bus, the
# FUSE mirror, the Samba share and its clients (tools/test.sh). docs: what tools/screenshot-linux.sh needs to picture the window (display, window manager,
# screen capture). packaging: what the Debian package build needs beyond the Linux build.
# lint: the checkers a distribution runs on the packages (tools/check-packages.sh lint).
# pictures: what res/regenerate.sh needs to draw the pictures again from their SVG sources
# (never the build: the drawn pictures are committed). bench: what the benchmarks time with
# (bench/command_bench.sh), never the build or the tests.
set -euo pipefail

list_only=0
if [ "${1:-}" = --list ]; then list_only=1; shift; fi
want_window=0 want_linux=0 want_windows=0 want_docs=0 want_packaging=0 want_lint=0 want_pictures=0 want_bench=0
[ $# -eq 0 ] && set -- linux windows
for part in "$@"; do
  case "$part" in
    window) want_window=1 ;;
    linux) want_window=1 want_linux=1 ;;
    windows) want_windows=1 ;;
    docs) want_docs=1 ;;
    packaging) want_packaging=1 ;;
    lint) want_lint=1 ;;
    pictures) want_pictures=1 ;;
    bench) want_bench=1 ;;
    *) echo "install-deps: unknown part '$part' (window, linux, windows, docs, packaging, lint, pictures, bench)" >&2; exit 2 ;;
  esac
done

packages=()
if [ $want_window = 1 ]; then
  # The build folder is configured with its tests, so GoogleTest's headers come with the
  # compiler; nothing of the tests is built to start the window.
  packages+=(g++ cmake ninja-build libgtest-dev libicu-dev)
  # The Linux window: Qt 6 Widgets (with QtTest and the X11 plugin), the fonts with the form's
  # text widths, and Qt's French texts for its own dialogs.
  packages+=(qt6-base-dev libgl-dev fonts-liberation2 qt6-translations-l10n)
fi
if [ $want_linux = 1 ]; then
  # A case-insensitive folder for the tests, as on a FAT stick or a share: a FUSE mirror built
  # from the tests' own sources, and fusermount3 to take it down.
  packages+=(pkg-config fuse3 libfuse3-dev)
  # The window read through the accessibility bus as a screen reader reads it, on a virtual
  # display and a D-Bus session of its own.
  packages+=(xvfb xauth dbus at-spi2-core python3-pyatspi)
  # A real SMB share for the tests (tools/smb-share.sh): the Samba server, its client to see
  # when it serves, and the FUSE SMB client that mounts it as a desktop does.
  packages+=(samba smbclient smbnetfs)
  # Its network namespace of its own, so that the machine's port 445 is left alone.
  packages+=(iproute2)
  # The same share as the Linux desktop mounts it: gvfsd on a session bus, its FUSE view, and
  # gio to mount it (libglib2.0-bin, only recommended by gvfs: without it the gvfs tests skip).
  packages+=(gvfs-fuse gvfs-backends libglib2.0-bin)
  # One more client of that share that users meet: rclone's FUSE mount, which keeps letter case.
  packages+=(rclone)
fi
if [ $want_packaging = 1 ]; then
  packages+=(dpkg-dev file)  # dpkg-shlibdeps finds the package's library dependencies
fi
if [ $want_lint = 1 ]; then
  packages+=(lintian desktop-file-utils mandoc appstream)
fi
if [ $want_pictures = 1 ]; then
  packages+=(librsvg2-bin python3)
fi
if [ $want_bench = 1 ]; then
  packages+=(hyperfine python3 fuse3 libfuse3-dev fd-find bfs)
fi
if [ $want_docs = 1 ]; then
  packages+=(xvfb xauth imagemagick openbox)
fi
if [ $want_windows = 1 ]; then
  packages+=(cmake ninja-build file g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
             binutils-mingw-w64-i686 googletest wine wine32:i386 xvfb xauth)
  # Wine's own fonts: Tahoma behind "MS Shell Dlg", the window's font, and Marlett for the
  # frame's buttons.
  packages+=(fonts-wine)
fi

if [ $list_only = 1 ]; then
  printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'
  exit 0
fi

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: $*: all present, nothing to install"
  exit 0
fi

echo "install-deps: $*: installing ${missing[*]}, with the packages they depend on"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
# A second install at once (two checks, two CI jobs) waits for the first one's lock.
apt_wait=(-o DPkg::Lock::Timeout=600)
as_root apt-get "${apt_wait[@]}" update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get "${apt_wait[@]}" install -y -q \
  --no-install-recommends "${missing[@]}"
# The tests start Samba themselves, on the loopback only; the system's own server, which the
# package starts where systemd runs, would hold the port.
if printf '%s\n' "${missing[@]}" | grep -qx samba && command -v systemctl >/dev/null &&
   [ -d /run/systemd/system ]; then
  as_root systemctl disable --now smbd nmbd samba-ad-dc 2>/dev/null || true
fi
