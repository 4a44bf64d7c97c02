#!/usr/bin/env bash
# Cross-builds the 32-bit Windows program and its tests with mingw-w64, checks that every program
# built is a 32-bit Windows one, and runs every test under Wine, headless: on a virtual X display
# of its own and in two Wine prefixes that it creates inside the build folder: one for the tests
# on the SMB share and one for the others. A Wine server answers the programs of its prefix one
# request at a time, and a request on the share waits for the share's server: the other tests,
# in a prefix of their own, never wait for it.
#   tools/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
build=build-win32

tools/install-deps.sh windows
cmake --preset win32
cmake --build --preset win32 -j "$jobs"

# Every .exe of the build, the compiler's own probes included, must be 32-bit Windows code.
exes=0 wrong=0
while IFS= read -r -d '' exe; do
  kind=$(file -b "$exe")
  exes=$((exes + 1))
  case "$kind" in
    "PE32 executable "*"Intel 80386"*) echo "$exe: $kind" ;;
    *) echo "test-windows: $exe is not a 32-bit Windows program: $kind" >&2; wrong=1 ;;
  esac
done < <(find "$build" -name '*.exe' -not -path "$build/wine-prefix*/*" -print0)
[ "$exes" -gt 0 ] || { echo "test-windows: the build made no .exe" >&2; exit 1; }
[ "$wrong" = 0 ] || exit 1

# A display for the windows that Wine and the shell may open; Xvfb picks a free number itself.
display_file="$build/xvfb-display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
. tools/lib/wine-env.sh
use_wine_prefix "$PWD/$build/wine-prefix"
cleanup() {
  end_wine_sessions
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "test-windows: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

start=$SECONDS
# The share tests' prefix (tools/lib/wine-on-share.sh runs them there, and the share's fixture
# maps the share in it), made beside the other.
share_prefix="$PWD/$build/wine-prefix-share"
(WINEPREFIX=$share_prefix; wineboot -i && wineserver -w) & share_boot=$!
wineboot -i
wineserver -w
wait $share_boot
hold_wine_session
main_prefix=$WINEPREFIX
WINEPREFIX=$share_prefix
hold_wine_session
WINEPREFIX=$main_prefix
export OXL_SHARE_WINEPREFIX=$share_prefix
# An empty drive r: for the tests that need a drive root to themselves.
mkdir -p "$build/drive-r"
ln -sfn "$PWD/$build/drive-r" "$WINEPREFIX/dosdevices/r:"
export OXL_TEST_SCRATCH_DRIVE='r:'
# A network share \\localhost\partage for the tests of network roots: Wine finds a UNC name's
# share under dosdevices/unc/<server>/<share>.
mkdir -p "$build/share" "$WINEPREFIX/dosdevices/unc/localhost"
ln -sfn "$PWD/$build/share" "$WINEPREFIX/dosdevices/unc/localhost/partage"
export OXL_TEST_SHARE='\\localhost\partage'
# The tests on a real SMB share find it as \\serveur\partage: the CTest fixture smb_share starts
# it (tools/smb-share.sh) and maps it in this Wine prefix, which it finds in WINEPREFIX.
prefix_ready=$SECONDS
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$jobs"
echo "test-windows: Wine prefix ready in $((prefix_ready - start)) s, tests ran in $((SECONDS - prefix_ready)) s"
