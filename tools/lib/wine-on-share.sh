#!/bin/sh
# Runs a test program of the SMB share under Wine: in the share tests' own Wine prefix when
# OXL_SHARE_WINEPREFIX names one (tools/test-windows.sh makes it), else in WINEPREFIX. A Wine
# server answers the programs of its prefix one request at a time, and a request on the share
# waits for the share's server: in a prefix of their own, the other tests never wait for it.
#   sh tools/lib/wine-on-share.sh PROGRAM.exe [ARGUMENTS...]
[ -z "${OXL_SHARE_WINEPREFIX:-}" ] || WINEPREFIX=$OXL_SHARE_WINEPREFIX
export WINEPREFIX
exec wine "$@"
