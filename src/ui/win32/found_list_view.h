// ListView1: the core's found list in a virtual report list view of one column, whose header
// shows the folder picture and the search root. The list view asks for the rows it draws and
// they are read straight from the found list, so a million entries appear at once; every change
// of the found list is shown as it happens, and a row switched on or off is told to screen
// readers.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "search/found_list.h"

namespace oxl::ui::win32 {

class FoundListView final : private search::FoundListObserver {
 public:
  explicit FoundListView(search::FoundList& found);
  ~FoundListView() override;
  FoundListView(const FoundListView&) = delete;
  FoundListView& operator=(const FoundListView&) = delete;

  // Takes the list view control the window created: its styles, its one column, `column_width`
  // wide until the column follows the list's width, and the folder in the header.
  void Attach(HWND list, int column_width);
  HWND Handle() const { return list_; }

  // ImageList1, for the rows and the header.
  void SetImages(HIMAGELIST images);

  // The search root is held only as the column's caption.
  std::string SearchRoot() const;
  void SetSearchRoot(const std::string& root);

  std::optional<std::size_t> FirstSelectedEntry() const;
  // Every selected row, from the top.
  std::vector<std::size_t> SelectedEntries() const;
  void SelectAll();
  // Where a menu opened from the keyboard goes, in screen coordinates: under the focused row
  // when it is in sight, else at the list's top left corner.
  POINT KeyboardMenuPlace() const;

  // The whole path of the row at `client_point` when the column shows it cut; nothing when the
  // row shows whole or there is no row there.
  std::optional<std::wstring> CutRowTextAt(POINT client_point) const;

  // Answers the list view's request for the text and picture of a row it draws.
  void FillDisplayInfo(NMLVDISPINFOW& info) const;

 private:
  static LRESULT CALLBACK ListViewProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR self);
  void FitColumnToList();
  void ShowFolderInHeader();
  // Tells readers of the rows switched since the last time, once the handler that switched
  // them has returned.
  void AnnounceSwitchedRows();

  // FoundListObserver
  void FoundListReset() override;
  void FoundEntryChanged(std::size_t index) override;

  search::FoundList& found_;
  HWND list_ = nullptr;
  // The rows switched on or off and not yet told to readers, in order; past a few, the rest
  // are not kept (see AnnounceSwitchedRows).
  std::vector<int> switched_rows_;
};

}  // namespace oxl::ui::win32
