// What the window's controls show, read through their own messages, as the window and the
// screen readers' objects (accessible_names.h) need it.
#pragma once

#include <windows.h>

#include <string>

namespace oxl::ui::win32 {

// The text a window shows.
std::wstring WindowText(HWND window);
// The text of part `part` (from 0) of a status bar.
std::wstring StatusPartText(HWND status, int part);
// The text of row `row` of a list view, whole.
std::wstring ListRowText(HWND list, int row);
// Whether row `row` of the found list shows the picture of an entry switched off.
bool RowSwitchedOff(HWND list, int row);
// The text of the first item of a header.
std::wstring HeaderText(HWND header);
// A click of the mouse in the middle of a header's first item, as the user makes it.
void ClickHeader(HWND header);

}  // namespace oxl::ui::win32
