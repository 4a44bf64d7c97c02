// A main window for tests: it holds what a window would show and records what the commands do.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/form_view.h"

namespace oxl::test {

class RecordingView : public ui::FormView {
 public:
  RecordingView();

  std::string filter;
  std::string root;
  std::string source;
  std::string count_text;
  std::map<core::Command, bool> enabled;
  std::vector<std::string> errors;       // error boxes shown
  std::vector<std::string> file_errors;  // failed copies and deletions reported
  std::vector<std::string> overwrite_questions;
  std::deque<bool> overwrite_answers;  // answers to give, in order; "no" once they run out
  // Answers of the four-way question, in order; while there are none, overwrite_answers speak.
  std::deque<core::OverwriteAnswer> overwrite_choices;
  struct FailureReport {
    std::string summary;
    std::vector<std::string> failures;
  };
  // Reports of failures shown; their lines are also added to file_errors.
  std::vector<FailureReport> failure_reports;
  std::vector<std::string> progress_texts;  // every text of the progress part, in order
  // Runs each time a command lets the window show its progress, as the window would handle
  // Échap then.
  std::function<void()> on_command_progress;
  std::vector<std::size_t> selected_entries;  // when empty, the one `selected`
  std::string clipboard;
  std::vector<std::string> folder_picker_starts;  // the folder each folder picker opened on
  std::optional<std::size_t> selected;
  int pending_calls = 0;
  // Runs at each pending-events call, as the window's event handlers would; returning false
  // closes the window.
  std::function<bool()> on_pending;
  bool hints_enabled = false;
  // What the folder picker and the file dialog answer; nothing means the user cancels.
  std::optional<std::string> folder_answer;
  std::optional<std::string> file_answer;
  std::vector<std::string> folder_picker_titles;
  std::vector<std::string> file_dialog_starts;  // the file each file dialog opened on

  std::string FilterText() const override { return filter; }
  std::string SearchRoot() const override { return root; }
  std::string SourceFile() const override { return source; }
  void SetCountText(const std::string& text) override { count_text = text; }
  bool CommandEnabled(core::Command command) const override { return enabled.at(command); }
  void SetCommandEnabled(core::Command command, bool on) override { enabled[command] = on; }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  bool ProcessPendingEvents() override;
  std::optional<std::size_t> FirstSelectedEntry() const override { return selected; }
  bool ConfirmOverwrite(const std::string& path) override;
  void ReportFileError(const std::string& message) override { file_errors.push_back(message); }
  void SetProgressText(const std::string& text) override { progress_texts.push_back(text); }
  void LetCommandShowProgress() override {
    if (on_command_progress)
      on_command_progress();
  }
  core::OverwriteAnswer AskOverwrite(const std::string& path) override;
  void ShowFailureReport(const std::string& summary,
                         const std::vector<std::string>& failures) override;
  std::vector<std::size_t> SelectedEntries() const override;
  void SetClipboardText(const std::string& text) override { clipboard = text; }

  void SetSearchRoot(const std::string& text) override { root = text; }
  void SetSourceFile(const std::string& path) override { source = path; }
  void SetHintsEnabled(bool on) override { hints_enabled = on; }
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& current) override {
    folder_picker_titles.push_back(title);
    folder_picker_starts.push_back(current);
    return folder_answer;
  }
  std::optional<std::string> PickSourceFile(const std::string& current) override {
    file_dialog_starts.push_back(current);
    return file_answer;
  }
};

}  // namespace oxl::test
