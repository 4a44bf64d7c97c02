// The command loop alone, with an operation that touches no file (gated_operation.h): whatever
// order the entries in flight finish or ask in, the user sees what one entry after the other
// would show, and Échap at a question leaves the entries waiting with theirs undone.
#include "fileops/command_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/texts.h"
#include "fileops/command_view.h"
#include "fileops/gated_operation.h"
#include "platform/text/path.h"
#include "support/found_lists.h"

namespace oxl::fileops {
namespace {

using core::OverwriteAnswer;
using test::GatedOperation;

// The file "x.txt" in folders e0, e1, … of a school, spelt with the platform's delimiter: one
// folder each, so that every entry may be in flight with the others.
std::vector<std::string> Entries(std::size_t count) {
  const std::string d(1, platform::PathDelim());
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i)
    paths.push_back(d + "ecole" + d + "e" + std::to_string(i) + d + "x.txt");
  return paths;
}

CommandOutcome RunOver(test::CommandView& view, const std::vector<std::string>& paths,
                       GatedOperation& operation,
                       const core::StopSignal& stop = core::StopSignal::Never()) {
  const search::FoundList found = test::ListOf(search::kFileImage, paths);
  return CommandRun(view, core::Command::kDelete, found, stop, 8, platform::TreeScope::Anywhere(),
                    [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                      return operation.Run(dialogue, path);
                    })
      .Run();
}

std::size_t Position(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

// The first entry ends last: the progress counts the five behind it while it still runs, and
// the failures come in list order all the same.
TEST(CommandRun, EntriesFinishingOutOfOrderShowAsInListOrder) {
  const std::vector<std::string> paths = Entries(6);
  GatedOperation operation;
  for (const std::size_t failing : {0, 1, 3})
    operation.entries[paths[failing]].fails = true;
  for (std::size_t i = 1; i < paths.size(); ++i)
    operation.Open(paths[i]);
  test::CommandView view;
  const std::string five_of_six = core::texts::CommandProgress(5, 6);
  bool front_held_at_five = false;
  int looks = 0;
  view.on_command_progress = [&] {
    // Should the count never show them, the front is let go all the same after a while.
    if (view.progress_texts.back() == five_of_six)
      front_held_at_five = true;
    if (front_held_at_five || ++looks == 100)
      operation.Open(paths[0]);
  };
  const CommandOutcome outcome = RunOver(view, paths, operation);
  EXPECT_TRUE(front_held_at_five);
  const std::vector<std::string> log = operation.Log();
  EXPECT_LT(Position(log, paths[5] + " ends"), Position(log, paths[0] + " ends"));
  ASSERT_EQ(view.failure_reports.size(), 1u);
  EXPECT_EQ(view.failure_reports[0].failures,
            (std::vector<std::string>{paths[0], paths[1], paths[3]}));
  EXPECT_EQ(outcome.done, 3u);
  EXPECT_EQ(outcome.failed, 3u);
  EXPECT_FALSE(outcome.stopped);
}

// The second entry asks while the first still runs: the user is asked only once the first has
// ended, as one entry after the other would ask.
TEST(CommandRun, ALaterQuestionIsAskedOnlyOnceTheEntriesBeforeItEnd) {
  const std::vector<std::string> paths = Entries(2);
  GatedOperation operation;
  operation.entries[paths[1]].asks = true;
  operation.Open(paths[1]);
  test::CommandView view;
  view.overwrite_answers = {true};
  view.on_question = [&](const std::string& path) { operation.Note("asked " + path); };
  std::thread first([&] {
    // Should the second entry never start beside the first, the first is let go after a while.
    operation.WaitAWhileFor(paths[1] + " asks", std::chrono::seconds(10));
    // A question asked now would be asked too early: give it the time to come, then let the
    // first entry end.
    operation.WaitAWhileFor("asked " + paths[1], std::chrono::milliseconds(200));
    operation.Open(paths[0]);
  });
  const CommandOutcome outcome = RunOver(view, paths, operation);
  first.join();
  const std::vector<std::string> log = operation.Log();
  EXPECT_LT(Position(log, paths[1] + " asks"), Position(log, paths[0] + " ends"));
  EXPECT_LT(Position(log, paths[0] + " ends"), Position(log, "asked " + paths[1]));
  EXPECT_EQ(view.overwrite_questions, std::vector<std::string>{paths[1]});
  EXPECT_EQ(outcome.done, 2u);
}

// Échap at the second question, every entry asking one: the entries after it, whose questions
// wait or come later, are never asked, hear « Non », and count as not handled.
TEST(CommandRun, EchapAtAQuestionWithdrawsTheQuestionsWaiting) {
  const std::vector<std::string> paths = Entries(4);
  GatedOperation operation;
  for (const std::string& path : paths)
    operation.entries[path].asks = true;
  operation.OpenAll();
  test::CommandView view;
  view.overwrite_choices = {OverwriteAnswer::kYes, OverwriteAnswer::kStop};
  const CommandOutcome outcome = RunOver(view, paths, operation);
  EXPECT_EQ(view.overwrite_questions, (std::vector<std::string>{paths[0], paths[1]}));
  const std::vector<std::string> log = operation.Log();
  EXPECT_LT(Position(log, paths[0] + " heard yes"), log.size());
  for (std::size_t i = 1; i < paths.size(); ++i)
    EXPECT_LT(Position(log, paths[i] + " heard no"), log.size()) << paths[i];
  EXPECT_EQ(outcome.done, 1u);
  EXPECT_EQ(outcome.Handled(), 1u);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_TRUE(view.failure_reports.empty());
}

}  // namespace
}  // namespace oxl::fileops
