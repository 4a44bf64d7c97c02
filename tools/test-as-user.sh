#!/usr/bin/env bash
# Runs the Linux build's tests once more as an ordinary user, as a distribution builds and tests
# the program, so that no test comes to need root: a throw-away uid and gid that no account
# holds, no supplementary group, no capability, a home and a temporary folder of its own.
# The build in build/ is used as it stands (it must be readable by all, as Debian's umask makes
# it); ctest keeps its logs in a folder of that uid, beside the tests' temporary trees.
# Run as root, after the build (tools/test.sh does both):
#   tools/test-as-user.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
[ "$(id -u)" = 0 ] || { echo "test-as-user: run as root, which can become another user" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "test-as-user: build/ holds no tests" >&2; exit 2; }

uid=$((61000 + RANDOM % 3000))
while getent passwd $uid >/dev/null || getent group $uid >/dev/null; do uid=$((uid + 1)); done

work=$(mktemp -d /tmp/oxl-as-user.XXXXXX)
leave() {
  local status=$? m
  # A test that failed may leave a case-insensitive mirror mounted in its tree.
  for m in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r || true); do umount -l "$m" || true; done
  rm -rf "$work"
  exit $status
}
trap leave EXIT
mkdir -p "$work/home" "$work/tmp" "$work/run" "$work/ctest"
chmod 0700 "$work/run"
# ctest writes its logs beside the test files it reads: the same files, their paths unchanged,
# in a folder the user owns; the tests themselves are the build's.
(cd "$build" && find . -name CTestTestfile.cmake -exec cp --parents {} "$work/ctest/" \;)
chown -R $uid:$uid "$work"

as_user() {
  setpriv --reuid=$uid --regid=$uid --clear-groups --inh-caps=-all --bounding-set=-all "$@"
}
as_user test -r "$build/tests/CTestTestfile.cmake" ||
  { echo "test-as-user: other users cannot read build/ (umask 077?): make it readable" >&2; exit 1; }
echo "test-as-user: the Linux tests as uid $uid (no account, no capability)"
as_user env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" TMPDIR="$work/tmp" \
  XDG_RUNTIME_DIR="$work/run" LANG="${LANG:-C.UTF-8}" \
  ctest --test-dir "$work/ctest" --output-on-failure "$@"
