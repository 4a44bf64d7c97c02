// The pipeline's own rules, with an operation that touches no file: only the front entry speaks
// (its question, its report), whatever the entries behind it finish or ask meanwhile; the
// questions come in list order; Échap withdraws every question waiting and every one asked
// after it; an entry waits for the one at work on its folder.
#include "fileops/entry_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fileops/gated_operation.h"

namespace oxl::fileops {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using Front = EntryPipeline::Front;
using test::GatedOperation;

EntryPipeline::Place PlaceNamed(const std::string& name) {
  return EntryPipeline::Place{"/" + name + "/", std::nullopt};
}

class EntryPipelineTest : public ::testing::Test {
 protected:
  // Built on first use, after the test has said how its entries behave.
  EntryPipeline& Pipeline() {
    if (!pipeline_) {
      pipeline_.emplace([this](core::FileOpsDialogue& dialogue,
                               const std::string& path) { return operation.Run(dialogue, path); },
                        [] { return platform::FileError(); }, 8, false);
    }
    return *pipeline_;
  }
  void Issue(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
      Pipeline().Issue(path, PlaceNamed(path));
  }
  // The front's report once it has finished, with the path it reported as its failure.
  EntryReport TakeFinished() {
    EXPECT_EQ(Pipeline().WaitForFront(hours(1)), Front::kFinished);
    return Pipeline().TakeFront();
  }
  void TearDown() override {
    operation.OpenAll();  // no entry may wait for ever at its gate
  }

  GatedOperation operation;

 private:
  std::optional<EntryPipeline> pipeline_;
};

TEST_F(EntryPipelineTest, EntriesFinishingOutOfOrderAreTakenBackInListOrder) {
  for (const char* path : {"a", "b", "c"})
    operation.entries[path].fails = true;
  Issue({"a", "b", "c"});
  operation.Open("c");
  operation.Open("b");
  operation.WaitFor("b ends");
  operation.WaitFor("c ends");
  // The two behind the front have finished; the front itself is still at work.
  EXPECT_EQ(Pipeline().FinishedBehindFront(), 2u);
  EXPECT_EQ(Pipeline().WaitForFront(milliseconds(20)), Front::kRunning);
  operation.Open("a");
  for (const char* path : {"a", "b", "c"}) {
    const EntryReport report = TakeFinished();
    EXPECT_EQ(report.failures, std::vector<std::string>{path});
    EXPECT_EQ(report.Outcome(), EntryOutcome::kFailed);
  }
  EXPECT_TRUE(Pipeline().Empty());
}

// A later entry asks while an earlier one runs: its question waits until the earlier one is
// taken back, and the questions come one at a time in list order.
TEST_F(EntryPipelineTest, ALaterQuestionWaitsForTheEntriesBeforeIt) {
  operation.entries["b"].asks = true;
  operation.entries["c"].asks = true;
  Issue({"a", "b", "c"});
  operation.Open("b");
  operation.Open("c");
  operation.WaitFor("b asks");
  operation.WaitFor("c asks");
  // However long one waits, the front is the running entry a: nobody is asked.
  for (int look = 0; look < 5; ++look)
    ASSERT_EQ(Pipeline().WaitForFront(milliseconds(20)), Front::kRunning);
  operation.Open("a");
  EXPECT_TRUE(TakeFinished().failures.empty());
  ASSERT_EQ(Pipeline().WaitForFront(hours(1)), Front::kAsking);
  EXPECT_EQ(Pipeline().FrontQuestion(), "b");
  Pipeline().AnswerFront(true);
  const EntryReport b = TakeFinished();
  EXPECT_FALSE(b.declined);
  EXPECT_EQ(b.Outcome(), EntryOutcome::kDone);
  ASSERT_EQ(Pipeline().WaitForFront(hours(1)), Front::kAsking);
  EXPECT_EQ(Pipeline().FrontQuestion(), "c");
  Pipeline().AnswerFront(false);
  const EntryReport c = TakeFinished();
  EXPECT_TRUE(c.declined);
  EXPECT_EQ(c.Outcome(), EntryOutcome::kKept);
  const std::vector<std::string> log = operation.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "b heard yes"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "c heard no"), log.end());
}

// Échap while the front asks and a later entry waits with its question: both are answered
// « Non » without being asked, so does an entry that asks after Échap, and each is reported
// withdrawn; an entry that asks nothing is not touched.
TEST_F(EntryPipelineTest, EchapWithdrawsTheQuestionsWaitingAndThoseAskedAfter) {
  for (const char* path : {"a", "b", "c"})
    operation.entries[path].asks = true;
  Issue({"a", "b", "c", "d"});
  operation.Open("a");
  operation.Open("b");
  operation.Open("d");
  operation.WaitFor("b asks");
  operation.WaitFor("d ends");
  ASSERT_EQ(Pipeline().WaitForFront(hours(1)), Front::kAsking);
  Pipeline().WithdrawQuestions();
  operation.Open("c");  // asks after Échap
  operation.WaitFor("c ends");
  for (const char* path : {"a", "b", "c"}) {
    SCOPED_TRACE(path);
    ASSERT_EQ(Pipeline().WaitForFront(hours(1)), Front::kFinished);
    const EntryReport report = Pipeline().TakeFront();
    EXPECT_TRUE(report.withdrawn);
    EXPECT_TRUE(report.declined);
  }
  const EntryReport d = TakeFinished();
  EXPECT_FALSE(d.withdrawn);
  EXPECT_EQ(d.Outcome(), EntryOutcome::kDone);
  const std::vector<std::string> log = operation.Log();
  for (const char* path : {"a", "b", "c"})
    EXPECT_NE(std::find(log.begin(), log.end(), std::string(path) + " heard no"), log.end());
}

// Two entries of one folder, or of a folder within the other, are never at work together; the
// trailing delimiter keeps a folder whose name begins like another's apart from it.
TEST_F(EntryPipelineTest, AnEntryWaitsForTheOneAtWorkOnItsPlace) {
  const platform::FolderIdentity one{1, 2};
  Pipeline().Issue("busy", EntryPipeline::Place{"/ECOLE/A/", one});
  struct Case {
    const char* path;
    std::optional<platform::FolderIdentity> identity;
    bool busy;
  };
  const Case cases[] = {
      {"/ECOLE/A/", std::nullopt, true},         // the same folder
      {"/ECOLE/A/PUBLIC/", std::nullopt, true},  // a folder within it
      {"/ECOLE/", std::nullopt, true},           // the folder holding it
      {"/AILLEURS/", one, true},                 // the same folder by another path
      {"/ECOLE/AB/", std::nullopt, false},       // a name that begins as its name
      {"/ECOLE/B/", platform::FolderIdentity{1, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Pipeline().PlaceBusy(EntryPipeline::Place{c.path, c.identity}), c.busy);
  }
  operation.Open("busy");
  ASSERT_EQ(Pipeline().WaitForFront(hours(1)), Front::kFinished);
  // Finished, even before it is taken back, it holds no place.
  EXPECT_FALSE(Pipeline().PlaceBusy(EntryPipeline::Place{"/ECOLE/A/", one}));
}

// What an entry's report counts as: the graver of the operation's own word and of what it told
// the user, so that a failure reported counts even where the operation said it was done.
TEST(EntryReportOutcome, IsTheGraverOfWhatTheOperationSaidAndWhatItTold) {
  struct Case {
    EntryOutcome returned;
    bool failure_reported;
    bool declined;
    EntryOutcome counted;
  };
  const Case cases[] = {
      {EntryOutcome::kDone, false, false, EntryOutcome::kDone},
      {EntryOutcome::kDone, true, false, EntryOutcome::kFailed},
      {EntryOutcome::kDone, false, true, EntryOutcome::kKept},
      {EntryOutcome::kDone, true, true, EntryOutcome::kFailed},
      {EntryOutcome::kKept, false, false, EntryOutcome::kKept},
      {EntryOutcome::kFailed, false, true, EntryOutcome::kFailed},
  };
  for (const Case& c : cases) {
    EntryReport report;
    report.returned = c.returned;
    if (c.failure_reported)
      report.failures.push_back("échec");
    report.declined = c.declined;
    EXPECT_EQ(report.Outcome(), c.counted)
        << static_cast<int>(c.returned) << c.failure_reported << c.declined;
  }
}

#ifndef NDEBUG
// In the builds with assertions (the sanitizer presets), a step taken out of turn stops the
// program where it is taken rather than leave a question unanswered or a report lost.
TEST(EntryPipelineDeathTest, AStepOutOfTurnIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto nothing = [](core::FileOpsDialogue&, const std::string&) {
    return EntryOutcome::kDone;
  };
  const auto fine = [] { return platform::FileError(); };
  EXPECT_DEATH(EntryPipeline(nothing, fine, 1, false).TakeFront(), "finished front");
  EXPECT_DEATH((void)EntryPipeline(nothing, fine, 1, false).FrontQuestion(), "question is asked");
  EXPECT_DEATH(EntryPipeline(nothing, fine, 1, false).AnswerFront(true), "answered");
  EXPECT_DEATH(
      {
        EntryPipeline pipeline(nothing, fine, 1, false);
        pipeline.Issue("a", PlaceNamed("a"));
        pipeline.Issue("b", PlaceNamed("b"));
      },
      "room");
  EXPECT_DEATH(
      {
        // The first entry is still at work when the second comes.
        EntryPipeline pipeline(
            [](core::FileOpsDialogue&, const std::string&) {
              std::this_thread::sleep_for(std::chrono::seconds(5));
              return EntryOutcome::kDone;
            },
            fine, 2, false);
        pipeline.Issue("a", PlaceNamed("a"));
        pipeline.Issue("a again", PlaceNamed("a"));
      },
      "place");
}
#endif

}  // namespace
}  // namespace oxl::fileops
