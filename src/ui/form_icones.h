// The main window's behaviour: its event handlers, written once for every window toolkit.
#pragma once

#include "core/stop_signal.h"
#include "fileops/command_outcome.h"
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
  // What the last Copy, Delete or Replace did with each entry; nothing started before the first.
  const fileops::CommandOutcome& LastCommandOutcome() const { return last_outcome_; }

  // Échap: stops a running search (the previous list stays) or a running command after its
  // current entry. It starts nothing.
  void EscapePressed() { stop_.Raise(); }
  // Space in the list, or the list's menu: switches every selected entry off or on.
  void ToggleSelectedEntries();
  // The list's menu: the selected entries' paths, one a line, to the clipboard.
  void CopySelectedPaths();

 private:
  // Shows `work` on the view while it is alive, then what was running before it.
  class LongWorkShown;

  LongWork RunningWork() const;

  FormView& view_;
  search::FoundList found_;
  core::StopSignal stop_;
  fileops::CommandOutcome last_outcome_;
  // How many searches and commands are running: a command may start during a search.
  int searches_running_ = 0;
  int commands_running_ = 0;
};

}  // namespace oxl::ui
