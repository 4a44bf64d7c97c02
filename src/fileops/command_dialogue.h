// What one Copy, Delete or Replace says to the user, gathered: an answer "pour tous" to the
// overwrite question holds for the rest of the command, and the failures of the whole loop are
// shown at its end in one report instead of one box each. The command asks and reports itself,
// so the system's own file operations are told to open no box of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/file_ops_dialogue.h"
#include "core/main_view.h"
#include "fileops/command_outcome.h"

namespace oxl::fileops {

class CommandDialogue final : public core::FileOpsDialogue {
 public:
  explicit CommandDialogue(core::MainView& view) : view_(view) {}

  // « Non » once the user stopped the command at the question (StopAsked).
  bool ConfirmOverwrite(const std::string& path) override;
  void ReportFileError(const std::string& message) override { failures_.push_back(message); }
  bool SystemDialogsAllowed() const override { return false; }

  // The user answered a question by stopping the command (Échap, or the box closed).
  bool StopAsked() const { return stop_asked_; }

  // Shows the report of the command's failed entries, when there were any.
  void ShowReport(const CommandOutcome& outcome) const;

 private:
  core::MainView& view_;
  std::optional<bool> answer_for_all_;
  bool stop_asked_ = false;
  std::vector<std::string> failures_;
};

}  // namespace oxl::fileops
