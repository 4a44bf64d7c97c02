// FormIconesWindow's events: the buttons, the list's notifications, keys and menu, the window's
// activation, and the messages the program's loop hands it; each runs its handler of the form.
#include <windowsx.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::ui::win32 {

void FormIconesWindow::RunHandler(const std::function<void()>& handler) {
  last_pump_ = 0;  // a walk started by this handler lets events in at its first folder
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(error.what());
  } catch (...) {
    ShowError(std::string(core::texts::kUnexpectedError));
  }
}

void FormIconesWindow::RunCommand(const std::function<void()>& handler) {
  command_running_ = true;
  RunHandler(handler);
  command_running_ = false;
  if (close_after_command_) {
    close_after_command_ = false;
    SendMessageW(window_, WM_CLOSE, 0, 0);
  }
}

void FormIconesWindow::OnCommand(int id, int code) {
  if (code != BN_CLICKED)
    return;
  // Enter in the filter runs Chercher, as users expect of a search field; elsewhere it and
  // Échap start nothing.
  if (id == IDOK && GetFocus() == ControlHandle(kEditFiltre)) {
    if (IsWindowEnabled(ControlHandle(kBitBtnSearch)))
      RunHandler([this] { form_.SearchExecute(); });
    return;
  }
  switch (id - kFirstIdentifier) {
    case kBitBtnSelect:
      RunHandler([this] { form_.SelectFileExecute(); });
      break;
    case kBitBtnSearch:
      RunHandler([this] { form_.SearchExecute(); });
      break;
    case kBitBtnCopy:
      RunCommand([this] { form_.CopyFilesExecute(); });
      break;
    case kBitBtnDelete:
      RunCommand([this] { form_.DeleteFilesExecute(); });
      break;
    case kBitBtnReplace:
      RunCommand([this] { form_.ReplaceFilesExecute(); });
      break;
    default:
      break;  // IDOK and IDCANCEL from Enter and Échap: no default or cancel button
  }
}

LRESULT FormIconesWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(IdentifierOf(kListView1)))
    return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      list_view_.FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    case NM_DBLCLK:
      RunHandler([this] { form_.ListView1DblClick(); });
      return 0;
    case LVN_COLUMNCLICK:
      RunHandler([this] { form_.ListView1ColumnClick(); });
      return 0;
    case LVN_KEYDOWN:
      OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey);
      return 0;
    default:
      return 0;
  }
}

// The list's only shortcuts: Space toggles the selected entries, Ctrl+A selects them all.
void FormIconesWindow::OnListKey(WORD key) {
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (key == VK_SPACE && !control && !alt)
    RunHandler([this] { form_.ToggleSelectedEntries(); });
  else if (key == 'A' && control && !alt)
    list_view_.SelectAll();
}

void FormIconesWindow::OnContextMenu(HWND clicked, LPARAM where) {
  const HWND list = list_view_.Handle();
  if (clicked != list && clicked != ListView_GetHeader(list))
    return;
  // The menu key and Shift+F10 give no place: the menu opens at the focused row.
  POINT place{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1)
    place = list_view_.KeyboardMenuPlace();
  const std::vector<std::wstring> items = {platform::Wide(core::texts::kMenuChooseRoot),
                                           platform::Wide(core::texts::kMenuToggleSelection),
                                           platform::Wide(core::texts::kMenuCopyPaths)};
  const std::optional<std::size_t> chosen = dialogs_.ChooseFromMenu(window_, place, items);
  if (!chosen)
    return;
  switch (*chosen) {
    case 0:
      RunHandler([this] { form_.ListView1ColumnClick(); });
      break;
    case 1:
      RunHandler([this] { form_.ToggleSelectedEntries(); });
      break;
    case 2:
      RunHandler([this] { form_.CopySelectedPaths(); });
      break;
    default:
      break;
  }
}

void FormIconesWindow::OnActivate(bool active) {
  if (!active) {
    focus_when_deactivated_ = GetFocus();
    return;
  }
  HWND focus = focus_when_deactivated_;
  if (focus == nullptr || !IsWindow(focus) || !IsWindowEnabled(focus) || !IsChild(window_, focus)) {
    focus = GetNextDlgTabItem(window_, nullptr, FALSE);  // the first in tab order: the list
  }
  // During a command every control is off: the window keeps the keys itself, for Échap.
  if (focus == nullptr || !IsWindowEnabled(focus))
    focus = window_;
  SetFocus(focus);
}

void FormIconesWindow::Dispatch(MSG& message) {
  hints_.Track(message);
  if (message.message == WM_MOUSEMOVE && message.hwnd == list_view_.Handle()) {
    // A row too long for the column shows its whole path in the list's tooltip.
    const POINT where{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    hints_.ShowPathInTooltip(message.hwnd, list_view_.CutRowTextAt(where).value_or(std::wstring()));
  }
  if (window_ != nullptr && IsDialogMessageW(window_, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace oxl::ui::win32
