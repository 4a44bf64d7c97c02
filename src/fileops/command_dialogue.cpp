#include "fileops/command_dialogue.h"

#include "core/texts.h"

namespace oxl::fileops {

using core::OverwriteAnswer;

bool CommandDialogue::ConfirmOverwrite(const std::string& path) {
  bool yes = false;
  if (answer_for_all_) {
    yes = *answer_for_all_;
  } else {
    const OverwriteAnswer answer = view_.AskOverwrite(path);
    if (answer == OverwriteAnswer::kStop)
      stop_asked_ = true;
    if (answer == OverwriteAnswer::kYesToAll || answer == OverwriteAnswer::kNoToAll)
      answer_for_all_ = answer == OverwriteAnswer::kYesToAll;
    yes = answer == OverwriteAnswer::kYes || answer == OverwriteAnswer::kYesToAll;
  }
  return yes;
}

void CommandDialogue::ShowReport(const CommandOutcome& outcome) const {
  if (outcome.failed > 0)
    view_.ShowFailureReport(core::texts::FailureSummary(outcome.failed, outcome.Handled()),
                            failures_);
}

}  // namespace oxl::fileops
