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

}  // namespace oxl::test
