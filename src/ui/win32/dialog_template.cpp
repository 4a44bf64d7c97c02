/*
 * Builds a dialog template as a run of 16-bit words, runs it as a modal box and places a box over
 * its owner. The constructor writes the header, then each Add appends one control and raises the
 * count in the header. The order of the pushes is the binary layout Windows reads, so none can be
 * moved or left out.
 */
#include "ui/win32/dialog_template.h"

#include <algorithm>

namespace oxl::ui::win32 {

namespace {

// The font of the system's message boxes, so that the program's boxes look like them.
constexpr wchar_t kFontName[] = L"MS Shell Dlg";
constexpr WORD kFontPoints = 8;

// DS_SETFONT tells Windows that a point size and a font name follow the title, so it must go
// together with those two pushes in the constructor.
constexpr DWORD kDialogStyle =
    DS_SETFONT | DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

DialogTemplate::DialogTemplate(const std::wstring& title, short width, short height) {
  Push(kDialogStyle);
  Push(0);              // extended style
  words_.push_back(0);  // control count, raised by Add
  words_.push_back(0);  // x
  words_.push_back(0);  // y
  words_.push_back(static_cast<WORD>(width));
  words_.push_back(static_cast<WORD>(height));
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  PushText(title);
  words_.push_back(kFontPoints);
  PushText(kFontName);
}

// Each control must start on a 4-byte boundary, hence the alignment before anything is written.
// `place` holds edges, while the template wants a size: left 7 and right 57 are stored as x 7 and
// width 50. The word 0xFFFF announces that a predefined class number follows instead of a class
// name.
void DialogTemplate::Add(Kind kind, WORD id, DWORD style, RECT place, const std::wstring& text) {
  AlignToDword();
  Push(style | WS_CHILD | WS_VISIBLE);
  Push(0);  // extended style
  words_.push_back(static_cast<WORD>(place.left));
  words_.push_back(static_cast<WORD>(place.top));
  words_.push_back(static_cast<WORD>(place.right - place.left));
  words_.push_back(static_cast<WORD>(place.bottom - place.top));
  words_.push_back(id);
  words_.push_back(0xFFFF);
  words_.push_back(static_cast<WORD>(kind));
  PushText(text);
  words_.push_back(0);  // no creation data
  // Two words of style and two of extended style come first, so the count is word 4.
  ++words_[4];          // DLGTEMPLATE::cdit
}

// Low word first, as a DWORD lies in memory on Windows.
void DialogTemplate::Push(DWORD value) {
  words_.push_back(LOWORD(value));
  words_.push_back(HIWORD(value));
}

void DialogTemplate::PushText(const std::wstring& text) {
  words_.insert(words_.end(), text.begin(), text.end());
  words_.push_back(0);
}

// An odd number of words means the end is 2 bytes past a boundary: 13 words become 14, and 14
// stay.
void DialogTemplate::AlignToDword() {
  if (words_.size() % 2 != 0)
    words_.push_back(0);
}

// Returns when `proc` ends the box, with the value given to EndDialog.
INT_PTR RunDialog(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, proc, param);
}

void CentreOverOwner(HWND dialog) {
  RECT box;
  GetWindowRect(dialog, &box);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT over;
  if (owner == nullptr || !GetWindowRect(owner, &over))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& area = monitor.rcWork;
  const LONG width = box.right - box.left;
  const LONG height = box.bottom - box.top;
  LONG left = (over.left + over.right - width) / 2;
  LONG top = (over.top + over.bottom - height) / 2;
  // The lower bound is applied last, so a box wider than the work area keeps its left edge
  // visible. With an area from 0 to 1920 and a width of 400, `left` stays between 0 and 1520.
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace oxl::ui::win32
