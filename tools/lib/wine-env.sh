# Sourced by the scripts that run the Windows build under Wine.

# use_wine_prefix DIR: runs Wine as a 32-bit Windows in the prefix DIR, quietly, with no offer
# to install Mono or Gecko. Wine spells the Windows names as Unix file names in the locale's
# character set: without a UTF-8 locale (a bare machine has none set) names outside ASCII
# cannot be created at all.
use_wine_prefix() {
  export LC_ALL=C.UTF-8
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# add_wine_fonts: puts Wine's own fonts in the prefix: Tahoma behind "MS Shell Dlg", Marlett for
# the window frame.
add_wine_fonts() {
  ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# hold_wine_session: starts the Wine server of WINEPREFIX and Windows' own processes (services,
# the desktop's explorer) from a program of the caller's own whose output goes nowhere, and keeps
# them running until the caller ends or calls end_wine_sessions. Otherwise the first program to
# start would run them: they would inherit its output, and whoever waits for that output to end,
# as CTest does for each test, would wait as long as any other program of the prefix ran.
wine_session_prefixes=()
hold_wine_session() {
  local hold
  exec {hold}> >(exec wine cmd.exe >/dev/null 2>&1)
  wine_session_prefixes+=("$WINEPREFIX")
  # Every program waits for the prefix's start-up, done once a second program gets through.
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
}

# end_wine_sessions: ends every program of the prefixes held and their servers.
end_wine_sessions() {
  local prefix
  for prefix in "${wine_session_prefixes[@]}"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  done
  wine_session_prefixes=()
}
