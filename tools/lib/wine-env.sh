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
