// Ctrl+C and SIGTERM sent to a real oxl process while it works on a slow mount: it stops as Échap
// stops the window's command, says how far it got, and leaves no file of its own behind.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/oxl_process_posix.h"
#include "cli/oxl_program.h"
#include "core/own_names.h"
#include "core/texts.h"
#include "support/caseless_mount.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

constexpr int kSites = 200;

// A mount that answers each request after 3 ms, one at a time, holding `kSites` public folders:
// a copy into all of them takes seconds.
std::unique_ptr<CaselessMount> SlowSites(std::string& why_not) {
  std::unique_ptr<CaselessMount> mount = CaselessMount::Start(why_not, 3000);
  if (mount) {
    for (int i = 0; i < kSites; ++i) {
      std::string folder(1, 's');
      folder += std::to_string(i);
      folder += "/public";
      std::filesystem::create_directories(mount->StoredPath(folder));
    }
  }
  return mount;
}

// How many public folders hold the copy, and the names of the program's own anywhere: a
// temporary left by an entry cut off.
struct Left {
  int copies = 0;
  std::vector<std::string> own_names;
};

Left WhatIsLeft(const CaselessMount& mount) {
  Left left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mount.StoredPath(""))) {
    const std::string name = entry.path().filename().string();
    if (core::IsOwnName(name))
      left.own_names.push_back(entry.path().string());
    if (name == "modele.txt")
      ++left.copies;
  }
  return left;
}

// Waits until `count` copies are there, the command being under way.
bool WaitForCopies(const CaselessMount& mount, int count) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < give_up) {
    if (WhatIsLeft(mount).copies >= count)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// What a stopped oxl left: its two outputs and its wait status.
struct Ended {
  std::string output;
  std::string error;
  int status = 0;
};

Ended ReadUntilItEnds(Started& started) {
  Ended ended;
  ended.output = ReadToEnd(started.output);
  ended.error = ReadToEnd(started.error);
  ended.status = WaitFor(started.pid);
  return ended;
}

// Each case starts from a slow mount of its own holding the public folders, and a model file
// to copy into them.
class OxlInterrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why_not;
    mount_ = SlowSites(why_not);
    if (!mount_)
      GTEST_SKIP() << why_not;
    tree_.File("modele.txt", "new");
  }

  Started StartCopy() {
    return StartOxl({"copy", mount_->Root(), "public", tree_.Path("modele.txt")});
  }

  std::unique_ptr<CaselessMount> mount_;
  TempTree tree_;
};

TEST_F(OxlInterrupted, ACommandStopsAfterTheEntriesInFlightSaysSoAndLeavesNoTemporary) {
  const struct {
    const char* name;
    int signal;
    int status;
  } cases[] = {{"Ctrl+C", SIGINT, 130}, {"SIGTERM", SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.signal != cases[0].signal) {
      std::string why_not;
      mount_ = SlowSites(why_not);  // a mount without the copies of the case before
      ASSERT_TRUE(mount_) << why_not;
    }
    Started started = StartCopy();
    ASSERT_GT(started.pid, 0);
    ASSERT_TRUE(WaitForCopies(*mount_, 3));
    ::kill(started.pid, c.signal);
    const Ended ended = ReadUntilItEnds(started);
    ASSERT_TRUE(WIFEXITED(ended.status)) << ended.error;
    EXPECT_EQ(WEXITSTATUS(ended.status), c.status) << ended.error;
    const Left left = WhatIsLeft(*mount_);
    EXPECT_EQ(left.own_names, std::vector<std::string>{});
    EXPECT_LT(left.copies, kSites);
    // Every copy on disk was counted: those in flight ended before the count.
    EXPECT_EQ(LastLine(ended.error), core::texts::FilesCopied(left.copies) + " — interrompu");
    EXPECT_EQ(ended.output, "");
  }
}

TEST_F(OxlInterrupted, ASearchStopsWithTheEntriesWrittenSoFarAndStartsNoCommand) {
  for (const bool search : {true, false}) {
    SCOPED_TRACE(search ? "search" : "copy");
    Started started = search ? StartOxl({"search", mount_->Root(), "public"}) : StartCopy();
    ASSERT_GT(started.pid, 0);
    // A few folders in: the walk reads one a round trip.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(started.pid, SIGINT);
    const Ended ended = ReadUntilItEnds(started);
    ASSERT_TRUE(WIFEXITED(ended.status)) << ended.error;
    EXPECT_EQ(WEXITSTATUS(ended.status), 130) << ended.error;
    const std::size_t written = search ? Split(ended.output).size() : 0;
    EXPECT_LT(written, static_cast<std::size_t>(kSites));
    EXPECT_EQ(LastLine(ended.error),
              (search ? core::texts::FoldersFound(written) : core::texts::FilesCopied(0)) +
                  " — interrompu");
    EXPECT_EQ(WhatIsLeft(*mount_).copies, 0);
  }
}

TEST_F(OxlInterrupted, ASecondCtrlCEndsTheProgramAtOnce) {
  Started started = StartCopy();
  ASSERT_GT(started.pid, 0);
  ASSERT_TRUE(WaitForCopies(*mount_, 1));
  ::kill(started.pid, SIGINT);
  // The entries in flight take a round trip each, one after the other: the first stop is far
  // from done when the second comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(started.pid, SIGINT);
  const Ended ended = ReadUntilItEnds(started);
  ASSERT_TRUE(WIFSIGNALED(ended.status)) << ended.error;
  EXPECT_EQ(WTERMSIG(ended.status), SIGINT);
}

}  // namespace
}  // namespace oxl::test
