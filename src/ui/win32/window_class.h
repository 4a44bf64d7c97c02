// The window classes of the program's own windows (the main window and its panels): the arrow
// cursor, and the face colour of buttons behind their controls.
#pragma once

#include <windows.h>

namespace oxl::ui::win32 {

// True when `name` is already registered for `instance`.
bool WindowClassRegistered(HINSTANCE instance, const wchar_t* name);

// Registers `name` unless it is registered already.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         HICON icon = nullptr, HICON small_icon = nullptr);

}  // namespace oxl::ui::win32
