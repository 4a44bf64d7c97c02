// Folders whose listing fails, at once or midway, on a mount whose reads fail as a WebDAV mount's
// or a dropped connection's do: the walk, both readers, and the window's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "search/search_command.h"
#include "search/tree_walk.h"
#include "support/caseless_mount.h"
#include "support/found_lists.h"
#include "support/recording_view.h"

namespace oxl::search {
namespace {

namespace fs = std::filesystem;

struct HeardFromTheWalk final : WalkListener {
  void Found(std::string_view) override {}
  void Unreadable(std::string_view folder) override { unreadable.emplace_back(folder); }
  void OutOfHandles(std::string_view) override {}
  std::vector<std::string> unreadable;
};

// A folder whose reads fail, at once or after a first batch, as on a WebDAV mount or a server
// that drops the connection: it is a folder that could not be read, never an empty one.
TEST(TreeWalkPosix, AFolderWhoseListingFailsAtOnceOrMidwayIsUnreadableNotEmpty) {
  std::string why_not;
  const auto mount = test::CaselessMount::StartLatencyMirror(why_not, /*failing_lists=*/true);
  if (!mount)
    GTEST_SKIP() << why_not;
  const auto stored_file = [&](const std::string& relative) {
    fs::create_directories(mount->StoredPath(relative).parent_path());
    std::ofstream(mount->StoredPath(relative)) << "x";
  };
  stored_file("a/kept.txt");
  stored_file("unlistable/lost.txt");
  stored_file("unlistable/inner/lost.txt");
  // More entries than one read gives: the folder fails after some of them were read.
  for (int i = 0; i < 150; ++i)
    stored_file("b/cut-short/" + std::string(40, 'n') + std::to_string(i) + ".txt");
  stored_file("b/cut-short/inner/lost.txt");
  stored_file("c/kept.txt");
  const std::string root = mount->Root();
  const std::vector<std::string> unreadable = {root + "b/cut-short/", root + "unlistable/"};

  for (const unsigned reads : {0u, WalkOptions().reads_in_flight}) {
    for (const bool files : {true, false}) {
      SCOPED_TRACE(std::string(files ? "files" : "folders") + ", reads in flight " +
                   std::to_string(reads));
      HeardFromTheWalk heard;
      WalkOptions options;
      options.reads_in_flight = reads;
      options.listener = &heard;
      FoundPaths list;
      const PendingEvents go_on = [] { return true; };
      if (files)
        EXPECT_TRUE(FindFilesContaining(root, ".txt", list, go_on, options));
      else
        EXPECT_TRUE(FindFoldersContaining(root, root, list, go_on, options));
      std::vector<std::string> found = test::Strings(list);
      std::sort(found.begin(), found.end());
      // The folders themselves are there; nothing of what they hold.
      const std::vector<std::string> expected =
          files ? std::vector<std::string>{root + "a/kept.txt", root + "c/kept.txt"}
                : std::vector<std::string>{root + "a/", root + "b/", root + "b/cut-short/",
                                           root + "c/", root + "unlistable/"};
      EXPECT_EQ(found, expected);
      // Read one at a time, a subfolder that fails is not told from one the walk may not enter.
      if (reads > 0) {
        std::sort(heard.unreadable.begin(), heard.unreadable.end());
        EXPECT_EQ(heard.unreadable, unreadable);
      }
    }
  }
  // A root whose listing fails is told, by either reader.
  for (const unsigned reads : {0u, WalkOptions().reads_in_flight}) {
    for (const std::string& failing : unreadable) {
      HeardFromTheWalk heard;
      WalkOptions options;
      options.reads_in_flight = reads;
      options.listener = &heard;
      FoundPaths list;
      EXPECT_TRUE(FindFilesContaining(
          failing, ".txt", list, [] { return true; }, options));
      EXPECT_EQ(heard.unreadable, std::vector<std::string>{failing});
      EXPECT_TRUE(list.Empty());
    }
  }

  // The window says which folders it could not read, once the list shows what was found.
  test::RecordingView view;
  view.root = root;
  view.filter = ".txt";
  FoundList found;
  SearchExecute(view, found);
  EXPECT_EQ(found.Count(), 2u);
  EXPECT_EQ(view.count_text, core::texts::FilesFound(2));
  ASSERT_EQ(view.failure_reports.size(), 1u);
  EXPECT_EQ(view.failure_reports[0].summary, core::texts::FoldersUnreadable(2));
  std::vector<std::string> reported = view.failure_reports[0].failures;
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, unreadable);
  // Its root too.
  test::RecordingView at_root;
  at_root.root = root + "unlistable/";
  at_root.filter = ".txt";
  FoundList nothing;
  SearchExecute(at_root, nothing);
  EXPECT_EQ(at_root.count_text, core::texts::FilesFound(0));
  ASSERT_EQ(at_root.failure_reports.size(), 1u);
  EXPECT_EQ(at_root.failure_reports[0].summary, core::texts::FoldersUnreadable(1));
  EXPECT_EQ(at_root.failure_reports[0].failures, std::vector<std::string>{root + "unlistable/"});
}

}  // namespace
}  // namespace oxl::search
