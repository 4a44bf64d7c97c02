// The boxes the system has no ready-made form for, drawn by the program itself in the look of a
// message box, each modal to its owner and centred over it.
#pragma once

#include <windows.h>

#include <string>

#include "core/file_ops_dialogue.h"

namespace oxl::ui::win32 {

// The overwrite question with its four answers; closing the box answers "Non", which
// replaces nothing.
core::OverwriteAnswer AskOverwriteBox(HWND owner, const std::wstring& question);

// The error icon, `summary`, then `lines` (one failure a line, "\r\n" between them) in a
// read-only text that the user can scroll, select and copy; one OK button.
void ShowFailureReportBox(HWND owner, const std::wstring& summary, const std::wstring& lines);

}  // namespace oxl::ui::win32
