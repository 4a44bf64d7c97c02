// What the command's progress reads of the pipeline while its front entry is still at work: the
// entries after it that have finished, and only those that did their operation.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "fileops/entry_pipeline.h"

namespace oxl::fileops {
namespace {

// The front entry ("slow") waits until the test lets it go; every other entry ends at once.
class HeldFront {
 public:
  EntryOutcome Run(const std::string& path) {
    if (path != "slow")
      return EntryOutcome::kDone;
    std::unique_lock<std::mutex> hold(lock_);
    released_.wait(hold, [this] { return go_; });
    return EntryOutcome::kDone;
  }
  void Release() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      go_ = true;
    }
    released_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable released_;
  bool go_ = false;
};

EntryPipeline::Place PlaceNamed(const std::string& name) {
  return EntryPipeline::Place{"/" + name + "/", std::nullopt};
}

// Waits, as the command does between two looks at its front, until `finished` entries are done
// behind it; the front itself keeps running all along.
void WaitUntilFinishedBehind(EntryPipeline& pipeline, std::size_t finished) {
  while (pipeline.FinishedBehindFront() < finished)
    ASSERT_EQ(pipeline.WaitForFront(std::chrono::milliseconds(10)), EntryPipeline::Front::kRunning);
}

TEST(EntryPipelineProgress, EntriesFinishedBehindARunningFrontAreCountedBeforeItEnds) {
  HeldFront front;
  EntryPipeline pipeline(
      [&](core::FileOpsDialogue&, const std::string& path) { return front.Run(path); },
      [] { return platform::FileError(); }, 8, false);
  pipeline.Issue("slow", PlaceNamed("slow"));
  for (int i = 0; i < 4; ++i)
    pipeline.Issue("quick" + std::to_string(i), PlaceNamed("quick" + std::to_string(i)));
  WaitUntilFinishedBehind(pipeline, 4);
  EXPECT_EQ(pipeline.FinishedBehindFront(), 4u);
  front.Release();
  ASSERT_EQ(pipeline.WaitForFront(std::chrono::hours(1)), EntryPipeline::Front::kFinished);
  EXPECT_EQ(pipeline.FinishedBehindFront(), 5u);
  // Taken back in list order, each leaves the count: the command counts it as handled then.
  for (std::size_t left = 5; left > 0; --left) {
    ASSERT_EQ(pipeline.WaitForFront(std::chrono::hours(1)), EntryPipeline::Front::kFinished);
    EXPECT_EQ(pipeline.FinishedBehindFront(), left);
    (void)pipeline.TakeFront();
  }
  EXPECT_TRUE(pipeline.Empty());
}

TEST(EntryPipelineProgress, AnEntryTheCheckKeptFromRunningIsNotCounted) {
  HeldFront front;
  EntryPipeline pipeline(
      [&](core::FileOpsDialogue&, const std::string& path) { return front.Run(path); },
      [] { return platform::FileError(platform::FileErrc::kFolderMoved); }, 8, false);
  pipeline.Issue("quick", PlaceNamed("quick"));
  ASSERT_EQ(pipeline.WaitForFront(std::chrono::hours(1)), EntryPipeline::Front::kFinished);
  EXPECT_EQ(pipeline.FinishedBehindFront(), 0u);
  EXPECT_TRUE(pipeline.TakeFront().refused);
}

}  // namespace
}  // namespace oxl::fileops
