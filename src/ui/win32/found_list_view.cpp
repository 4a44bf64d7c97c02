#include "ui/win32/found_list_view.h"

#include <algorithm>

#include "platform/text/wide_text_win32.h"
#include "ui/win32/accessible_names.h"

namespace oxl::ui::win32 {

namespace {

// Longest path text the list header holds.
constexpr int kTextBufferLength = 32768;

// Up to this many rows switched at once are told to readers one by one; past it (Ctrl+A, then
// Space over a long list) a reader gets the row with the focus only, rather than a flood.
constexpr std::size_t kRowsAnnouncedOneByOne = 32;

// Asks the list, through its own queue, to tell readers of the rows switched.
UINT AnnounceMessage() {
  static const UINT message = RegisterWindowMessageW(L"OXL-Util.AnnounceSwitchedRows");
  return message;
}

}  // namespace

FoundListView::FoundListView(search::FoundList& found) : found_(found) {
  found_.SetObserver(this);
}

FoundListView::~FoundListView() {
  found_.SetObserver(nullptr);
}

void FoundListView::Attach(HWND list, int column_width) {
  list_ = list;
  ListView_SetExtendedListViewStyle(list,
                                    LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);

  // One column; its header shows image 1 (the folder) and the search root.
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE;
  column.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
  column.cx = column_width;
  column.pszText = const_cast<wchar_t*>(L"");
  column.iImage = search::kFolderImage;
  ListView_InsertColumn(list, 0, &column);
  ShowFolderInHeader();

  // The column follows the list's width, scroll bar or not.
  SetWindowSubclass(list, ListViewProc, 0, reinterpret_cast<DWORD_PTR>(this));
  FitColumnToList();
}

LRESULT CALLBACK FoundListView::ListViewProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                             UINT_PTR, DWORD_PTR self) {
  auto* view = reinterpret_cast<FoundListView*>(self);
  // On Space the list view would make the focused row the only selected one, and look for a
  // row starting with a space. The window gets the key as the list view tells of keys, and the
  // selection stays for the window to toggle.
  if (message == WM_KEYDOWN && wparam == VK_SPACE) {
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = list;
    key.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_SPACE;
    SendMessageW(GetParent(list), WM_NOTIFY, key.hdr.idFrom, reinterpret_cast<LPARAM>(&key));
    return 0;
  }
  if (message == WM_CHAR && wparam == L' ')
    return 0;
  // The menu key and Shift+F10 open the list's menu here, once, rather than through the
  // system's default handling, which not every Windows (Wine's) does for both.
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (((message == WM_KEYDOWN || message == WM_KEYUP) && wparam == VK_APPS) ||
      ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && wparam == VK_F10 && shift)) {
    if (message == WM_KEYUP || message == WM_SYSKEYDOWN)
      SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    return 0;
  }
  if (message == AnnounceMessage() && message != 0) {
    view->AnnounceSwitchedRows();
    return 0;
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(list, ListViewProc, 0);
    view->list_ = nullptr;  // the found list may change after the window is gone
  }
  const LRESULT result = DefSubclassProc(list, message, wparam, lparam);
  if (message == WM_SIZE)
    view->FitColumnToList();
  return result;
}

void FoundListView::SetImages(HIMAGELIST images) {
  ListView_SetImageList(list_, images, LVSIL_SMALL);
  // The header draws its image from its own image list, which not every list view sets.
  Header_SetImageList(ListView_GetHeader(list_), images);
}

// Said to the header itself, after every change of the column: some list views (Wine's) drop
// the column's image from the header item when its text changes.
void FoundListView::ShowFolderInHeader() {
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  item.fmt = HDF_LEFT | HDF_STRING | HDF_IMAGE;
  item.iImage = search::kFolderImage;
  Header_SetItem(ListView_GetHeader(list_), 0, &item);
}

void FoundListView::FitColumnToList() {
  RECT client;
  GetClientRect(list_, &client);
  if (ListView_GetColumnWidth(list_, 0) != client.right)
    ListView_SetColumnWidth(list_, 0, client.right);
}

std::string FoundListView::SearchRoot() const {
  std::wstring text(kTextBufferLength, L'\0');
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  column.cchTextMax = kTextBufferLength;
  if (!ListView_GetColumn(list_, 0, &column))
    return {};
  return platform::Utf8(column.pszText);
}

void FoundListView::SetSearchRoot(const std::string& root) {
  std::wstring text = platform::Wide(root);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT;
  column.pszText = text.data();
  ListView_SetColumn(list_, 0, &column);
  ShowFolderInHeader();
}

std::optional<std::size_t> FoundListView::FirstSelectedEntry() const {
  const int selected = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  if (selected < 0)
    return std::nullopt;
  return static_cast<std::size_t>(selected);
}

std::vector<std::size_t> FoundListView::SelectedEntries() const {
  std::vector<std::size_t> selected;
  for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
    selected.push_back(static_cast<std::size_t>(row));
  return selected;
}

void FoundListView::SelectAll() {
  ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

POINT FoundListView::KeyboardMenuPlace() const {
  POINT place{0, 0};
  RECT row{};
  RECT client{};
  GetClientRect(list_, &client);
  const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
  if (focused >= 0 && ListView_GetItemRect(list_, focused, &row, LVIR_LABEL) &&
      row.bottom > client.top && row.bottom < client.bottom)
    place = {row.left, row.bottom};
  else
    place = {client.left, client.top};
  ClientToScreen(list_, &place);
  return place;
}

std::optional<std::wstring> FoundListView::CutRowTextAt(POINT client_point) const {
  LVHITTESTINFO hit{};
  hit.pt = client_point;
  const int row =
      static_cast<int>(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (row < 0 || static_cast<std::size_t>(row) >= found_.Count())
    return std::nullopt;
  RECT label{};
  label.left = LVIR_LABEL;
  SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
  std::wstring text = platform::Wide(std::string(found_.Path(static_cast<std::size_t>(row))));
  const int needed = static_cast<int>(
      SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // The list leaves a few pixels of margin on each side of a label.
  constexpr int kLabelMargins = 12;
  if (needed + kLabelMargins <= label.right - label.left)
    return std::nullopt;
  return text;
}

void FoundListView::FillDisplayInfo(NMLVDISPINFOW& info) const {
  LVITEMW& item = info.item;
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= found_.Count())
    return;
  const auto row = static_cast<std::size_t>(item.iItem);
  if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::wstring text = platform::Wide(found_.Path(row));
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
  }
  if ((item.mask & LVIF_IMAGE) != 0)
    item.iImage = found_.ImageIndex(row);
}

void FoundListView::FoundListReset() {
  switched_rows_.clear();  // rows of the list that was
  if (list_ == nullptr)
    return;
  // A new list: nothing selected, shown from its top.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetSelectionMark(list_, -1);
  const int count = static_cast<int>(found_.Count());
  ListView_SetItemCountEx(list_, count, 0);
  if (count > 0)
    ListView_EnsureVisible(list_, 0, FALSE);
  InvalidateRect(list_, nullptr, TRUE);
}

void FoundListView::FoundEntryChanged(std::size_t index) {
  if (list_ == nullptr)
    return;
  ListView_RedrawItems(list_, static_cast<int>(index), static_cast<int>(index));
  if (switched_rows_.empty())
    PostMessageW(list_, AnnounceMessage(), 0, 0);
  if (switched_rows_.size() <= kRowsAnnouncedOneByOne)
    switched_rows_.push_back(static_cast<int>(index));
}

void FoundListView::AnnounceSwitchedRows() {
  std::vector<int> rows;
  rows.swap(switched_rows_);
  if (rows.size() > kRowsAnnouncedOneByOne) {
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    rows.assign(focused >= 0 ? 1 : 0, focused);
  }
  for (const int row : rows)
    AnnouncePartStateChange(list_, row);
}

}  // namespace oxl::ui::win32
