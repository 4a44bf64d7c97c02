// The window's layout is designed at 96 dpi; these helpers scale it to the DPI of the monitor
// the window is on (the program is per-monitor DPI aware through its manifest).
#pragma once

#include <windows.h>

namespace oxl::ui::win32 {

// The DPI of the window's monitor; the system's DPI on Windows versions that have no
// per-window DPI.
UINT WindowDpi(HWND window);

// Design pixels (96 dpi) to pixels at `dpi`.
inline int Scale(int design_pixels, UINT dpi) {
  return MulDiv(design_pixels, static_cast<int>(dpi), 96);
}

// The outer size of a window with the given style whose client area is `client` at `dpi`.
SIZE OuterSize(SIZE client, DWORD style, DWORD ex_style, UINT dpi);

}  // namespace oxl::ui::win32
