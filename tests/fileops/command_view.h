// A recording view that also notes every change of a command's availability, and lets a test act
// at the moment the overwrite question is asked.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/recording_view.h"

namespace oxl::test {

class CommandView : public RecordingView {
 public:
  std::vector<std::pair<core::Command, bool>> availability_changes;
  // Called with the question's path before the answer is taken from overwrite_answers.
  std::function<void(const std::string&)> on_question;
  // The availability of every command each time the question was asked.
  std::vector<std::map<core::Command, bool>> availability_at_questions;

  void SetCommandEnabled(core::Command command, bool on) override {
    availability_changes.emplace_back(command, on);
    RecordingView::SetCommandEnabled(command, on);
  }
  bool ConfirmOverwrite(const std::string& path) override {
    availability_at_questions.push_back(enabled);
    if (on_question)
      on_question(path);
    return RecordingView::ConfirmOverwrite(path);
  }
};

}  // namespace oxl::test
