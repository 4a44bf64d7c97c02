#include "support/recording_view.h"

namespace oxl::test {

RecordingView::RecordingView() {
  // As the window starts: Search usable, the three bulk commands greyed.
  enabled = {{core::Command::kSearch, true},
             {core::Command::kCopy, false},
             {core::Command::kDelete, false},
             {core::Command::kReplace, false}};
}

bool RecordingView::ProcessPendingEvents() {
  ++pending_calls;
  return on_pending ? on_pending() : true;
}

bool RecordingView::ConfirmOverwrite(const std::string& path) {
  overwrite_questions.push_back(path);
  if (overwrite_answers.empty())
    return false;
  const bool answer = overwrite_answers.front();
  overwrite_answers.pop_front();
  return answer;
}

core::OverwriteAnswer RecordingView::AskOverwrite(const std::string& path) {
  if (overwrite_choices.empty())
    return MainView::AskOverwrite(path);
  overwrite_questions.push_back(path);
  const core::OverwriteAnswer answer = overwrite_choices.front();
  overwrite_choices.pop_front();
  return answer;
}

void RecordingView::ShowFailureReport(const std::string& summary,
                                      const std::vector<std::string>& failures) {
  failure_reports.push_back({summary, failures});
  file_errors.insert(file_errors.end(), failures.begin(), failures.end());
}

std::vector<std::size_t> RecordingView::SelectedEntries() const {
  return selected_entries.empty() ? MainView::SelectedEntries() : selected_entries;
}

}  // namespace oxl::test
