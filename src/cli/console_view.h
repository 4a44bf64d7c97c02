// The main window as the command line plays it: the arguments stand in the filter edit, the
// list's header and the file dialog; the error boxes, the overwrite question and the failure
// reports go to the terminal. The commands run through TFormIcones as they do in a window.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/invocation.h"
#include "cli/output_writer.h"
#include "ui/form_view.h"

namespace oxl::cli {

class ConsoleView final : public ui::FormView {
 public:
  ConsoleView(Overwrite overwrite, OutputWriter& output);

  // Writes each path the search finds to standard output as the walk finds it.
  void WriteEntriesFound() { write_found_ = true; }
  // What stops the running search or command, as Échap does in a window: called between two
  // folders or two entries once the program has been interrupted (console.h).
  void StopWith(std::function<void()> stop) { stop_ = std::move(stop); }
  // How many entries the last search met, whether it completed or not.
  std::size_t EntriesFound() const { return entries_found_; }

  // What the folder picker and the file dialog answer: the command line's root and source.
  void AnswerFolderPicker(std::string folder) { folder_answer_ = std::move(folder); }
  void AnswerFileDialog(std::string file) { file_answer_ = std::move(file); }
  void TypeFilter(std::string filter) { filter_ = std::move(filter); }
  // The entry a double-click would act on.
  void Select(std::size_t index) { selected_ = index; }

  // Starts watching one handler: whether it showed an error box.
  void BeginHandler();
  bool ErrorShown() const { return error_shown_; }
  const std::string& CountText() const { return count_text_; }
  // Folders below the root that the search could not read, each named on standard error.
  std::size_t UnreadableFolders() const { return unreadable_folders_; }
  // True when the search could not read its root itself.
  bool RootUnreadable() const { return root_unreadable_; }
  // True when the search stopped before its end for want of file handles, and said so.
  bool SearchFailed() const { return search_failed_; }

  // MainView
  std::string FilterText() const override { return filter_; }
  std::string SearchRoot() const override { return root_; }
  std::string SourceFile() const override { return source_; }
  void SetCountText(const std::string& text) override;
  bool CommandEnabled(core::Command command) const override;
  void SetCommandEnabled(core::Command command, bool enabled) override;
  void ShowError(const std::string& message) override;
  // Nothing can close a command line; a failed standard output ends a search at once.
  bool ProcessPendingEvents() override;
  std::optional<std::size_t> FirstSelectedEntry() const override { return selected_; }
  bool ConfirmOverwrite(const std::string& path) override;
  // Asked on the terminal with the window's four answers; --overwrite yes or no answers alone.
  core::OverwriteAnswer AskOverwrite(const std::string& path) override;
  void LetCommandShowProgress() override;
  void ReportFileError(const std::string& message) override;
  bool SystemDialogsAllowed() const override { return false; }
  void EntryFound(std::string_view path) override;
  void FolderUnreadable(std::string_view folder) override;
  // Each was named as the walk met it.
  void ShowUnreadableFolders(const std::string&, const std::vector<std::string>&) override {}
  void ShowSearchFailure(const std::string& message) override;

  // FormView
  void SetSearchRoot(const std::string& root) override { root_ = root; }
  void SetSourceFile(const std::string& path) override { source_ = path; }
  void SetHintsEnabled(bool) override {}
  std::optional<std::string> PickFolder(const std::string&, const std::string&) override {
    return folder_answer_;
  }
  std::optional<std::string> PickSourceFile(const std::string&) override { return file_answer_; }

 private:
  void SeeInterruption();

  const Overwrite overwrite_;
  OutputWriter& output_;
  bool write_found_ = false;
  std::function<void()> stop_;
  std::size_t entries_found_ = 0;
  std::string filter_;
  std::string root_;
  std::string source_;
  std::optional<std::string> folder_answer_;
  std::optional<std::string> file_answer_;
  std::optional<std::size_t> selected_;
  std::map<core::Command, bool> enabled_;
  std::string count_text_;
  bool error_shown_ = false;
  std::size_t unreadable_folders_ = 0;
  bool root_unreadable_ = false;
  bool search_failed_ = false;
};

}  // namespace oxl::cli
