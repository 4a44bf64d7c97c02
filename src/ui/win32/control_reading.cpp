#include "ui/win32/control_reading.h"

#include <commctrl.h>

#include <cwchar>

#include "search/image_index.h"

namespace oxl::ui::win32 {

namespace {

// The longest path Windows knows, with its final null.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring StatusPartText(HWND status, int part) {
  const LRESULT length = SendMessageW(status, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
  std::wstring text(static_cast<std::size_t>(LOWORD(length)) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(LOWORD(length));
  return text;
}

std::wstring ListRowText(HWND list, int row) {
  // A path may run to 32767 characters: the buffer grows until the row's text fits in it.
  for (std::size_t size = 1024;; size *= 2) {
    std::wstring text(size, L'\0');
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto length = static_cast<std::size_t>(SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    if (length + 1 < size || size >= kLongestPath) {
      text.resize(length);
      return text;
    }
  }
}

bool RowSwitchedOff(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  return SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != FALSE &&
         item.iImage == search::kInactiveImage;
}

std::wstring HeaderText(HWND header) {
  std::wstring text(kLongestPath, L'\0');
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  if (SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) == FALSE)
    return {};
  text.resize(wcslen(text.c_str()));
  return text;
}

void ClickHeader(HWND header) {
  RECT item{};
  if (SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) == FALSE)
    return;
  const LPARAM middle = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageW(header, WM_LBUTTONUP, 0, middle);
}

}  // namespace oxl::ui::win32
