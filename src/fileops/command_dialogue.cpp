#include "fileops/command_dialogue.h"

#include "core/texts.h"

namespace oxl::fileops {

using core::OverwriteAnswer;

bool CommandDialogue::ConfirmOverwrite(const std::string& path) {
  if (answer_for_all_)
    return *answer_for_all_;
  const OverwriteAnswer answer = view_.AskOverwrite(path);
  if (answer == OverwriteAnswer::kYesToAll || answer == OverwriteAnswer::kNoToAll)
    answer_for_all_ = answer == OverwriteAnswer::kYesToAll;
  return answer == OverwriteAnswer::kYes || answer == OverwriteAnswer::kYesToAll;
}

void CommandDialogue::BeginOperation() {
  if (failures_.size() > failures_before_operation_)
    ++failed_operations_;
  failures_before_operation_ = failures_.size();
}

void CommandDialogue::ShowReport(std::size_t operations) const {
  const std::size_t failed =
      failed_operations_ + (failures_.size() > failures_before_operation_ ? 1 : 0);
  if (failed > 0)
    view_.ShowFailureReport(core::texts::FailureSummary(failed, operations), failures_);
}

}  // namespace oxl::fileops
