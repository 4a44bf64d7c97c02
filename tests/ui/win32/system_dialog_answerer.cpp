/*
 * Finds the dialog or menu a modal call has opened on this thread, copies what it shows into a
 * SeenDialog, and clicks its buttons. The enumeration callbacks get the caller's struct as a
 * pointer in their LPARAM and fill it before the enumeration returns. Reading is done at once
 * while a click is only posted, so a caller that wants both looks first and presses last.
 */
#include "system_dialog_answerer.h"

#include <gtest/gtest.h>

#include "window_test_support.h"

namespace oxl::test {

namespace {

struct WindowSearch {
  const wchar_t* window_class;
  HWND found = nullptr;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  // The class must match whole; FALSE then stops the enumeration at the first match.
  if (std::wstring(window_class) == search.window_class && IsWindowVisible(window)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK LookAtChild(HWND child, LPARAM param) {
  auto& seen = *reinterpret_cast<SeenDialog*>(param);
  if (!IsWindowVisible(child))
    return TRUE;
  wchar_t window_class[32] = {};
  wchar_t text[4096] = {};
  GetClassNameW(child, window_class, 32);
  GetWindowTextW(child, text, 4096);
  const std::wstring kind = window_class;
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON)
    seen.has_icon = true;
  else if (kind == L"Static" || kind == L"Edit")
    seen.texts.push_back(text);
  if (kind == L"Edit")
    seen.edit_style = style;
  // The plain push button is type 0 and the default one type 1, so check boxes, radio buttons and
  // group boxes stay out.
  if (kind == L"Button" && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
    seen.buttons.push_back(GetDlgCtrlID(child));
    seen.button_texts.push_back(text);
  }
  return TRUE;
}

}  // namespace

HWND OpenWindowOfThisThread(const wchar_t* window_class) {
  WindowSearch search{window_class};
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr)  // menus may belong to no thread's list of top-level windows
    search.found = FindWindowW(window_class, nullptr);
  // The fallback search also returns hidden windows, which the callback above would have refused.
  if (search.found != nullptr && !IsWindowVisible(search.found))
    search.found = nullptr;
  return search.found;
}

SeenDialog Look(HWND dialog, HWND owner) {
  SeenDialog seen;
  wchar_t text[512] = {};
  GetWindowTextW(dialog, text, 512);
  seen.title = text;
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.owner_enabled = owner != nullptr && IsWindowEnabled(owner);
  const LRESULT default_id = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(default_id) == DC_HASDEFID)
    seen.default_button = LOWORD(default_id);
  // GetFocus knows only the calling thread's focus, so Look has to run on the dialog's own thread.
  if (const HWND focus = GetFocus(); focus != nullptr && IsChild(dialog, focus))
    seen.focused = GetDlgCtrlID(focus);
  EnumChildWindows(dialog, LookAtChild, reinterpret_cast<LPARAM>(&seen));
  return seen;
}

void Press(HWND dialog, int button) {
  // Posted, so the timer callback that presses can return before the dialog's modal loop handles
  // the click.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

void PressButtonTitled(HWND dialog, const std::wstring& text) {
  // The whole title is compared: "Oui" does not find "Oui pour tous".
  const HWND button = FindWindowExW(dialog, nullptr, L"Button", text.c_str());
  ASSERT_NE(button, nullptr) << U8(text);
  Press(dialog, GetDlgCtrlID(button));
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& wanted) {
  for (const std::wstring& text : texts) {
    if (text.find(wanted) != std::wstring::npos)
      return true;
  }
  return false;
}

}  // namespace oxl::test
