// The main window's behaviour: its event handlers, written once for every window toolkit.
#pragma once

#include "search/found_list.h"
#include "ui/form_view.h"

namespace oxl::ui {

class TFormIcones {
 public:
  explicit TFormIcones(FormView& view) : view_(view) {}

  search::FoundList& FoundList() { return found_; }
  const search::FoundList& FoundList() const { return found_; }

  // Window created: hints on, default search root.
  void FormCreate();
  // Click on the list's column header: choose the search root.
  void ListView1ColumnClick();
  // Double-click in the list: switch the first selected entry off or on.
  void ListView1DblClick();
  // "...": choose the source file.
  void SelectFileExecute();
  void SearchExecute();
  void CopyFilesExecute();
  void DeleteFilesExecute();
  void ReplaceFilesExecute();

 private:
  FormView& view_;
  search::FoundList found_;
};

}  // namespace oxl::ui
