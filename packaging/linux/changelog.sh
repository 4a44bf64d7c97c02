#!/bin/sh
# Writes the package's Debian changelog, compressed as Debian keeps it, from the project's own
# history: one entry for the version, the changes its commits describe, oldest first, signed
# with the date of the newest. Outside a git checkout the entry only names the version.
#   changelog.sh SOURCE_DIR PACKAGE_VERSION MAINTAINER OUTPUT
set -eu
src=$1 version=$2 maintainer=$3 out=$4
if subjects=$(git -C "$src" log --no-merges --reverse --format=%s 2>/dev/null) &&
   [ -n "$subjects" ]; then
  date=$(git -C "$src" log -1 --format=%aD)
else
  subjects="Version ${version%-*}."
  date=$(date -u -R ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})
fi
{
  echo "oxl-util ($version) unstable; urgency=medium"
  echo
  printf '%s\n' "$subjects" | while IFS= read -r subject; do
    printf '%s\n' "$subject" | fold -s -w 74 | sed 's/ *$//; 1s/^/  * /; 1!s/^/    /'
  done
  echo
  echo " -- $maintainer  $date"
} | gzip -9 -n >"$out"
