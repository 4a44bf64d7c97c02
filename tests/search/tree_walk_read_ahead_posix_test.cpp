// Folders read ahead on worker threads must reach the walk in exactly the order of a walk that
// reads one folder at a time: the trees below are built to tempt the workers out of that order
// (long chains, wide folders, links whose first way in decides what is listed, folders that
// change while they are being read ahead), and the walk must stop every worker when the window
// closes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "search/tree_walk.h"
#include "support/found_lists.h"
#include "support/permissions_posix.h"
#include "support/temp_tree.h"

namespace oxl::search {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

constexpr WalkOptions kOneAtATime{0};

std::vector<std::string> Found(
    bool files, const std::string& root, const std::string& filter, const WalkOptions& options,
    const PendingEvents& pending = [] { return true; }) {
  FoundPaths list;
  if (files)
    FindFilesContaining(root, filter, list, pending, options);
  else
    FindFoldersContaining(root, filter, list, pending, options);
  return test::Strings(list);
}

// Every way of reading ahead lists what the walk reading one folder at a time lists, in the
// same order, for files and for folders, with a filter that matches everything and one that
// matches only some names.
void ExpectSameAsOneAtATime(const std::string& root, const std::string& name_filter) {
  for (const bool files : {true, false}) {
    for (const std::string& filter : {root, name_filter}) {
      const std::vector<std::string> expected = Found(files, root, filter, kOneAtATime);
      for (const unsigned reads : {1u, 3u, 64u}) {
        SCOPED_TRACE((files ? "files, " : "folders, ") + filter + ", reads in flight " +
                     std::to_string(reads));
        EXPECT_EQ(Found(files, root, filter, WalkOptions{reads}), expected);
      }
    }
  }
}

std::string Numbered(std::string_view before, int number) {
  return std::string(before) + std::to_string(number);
}

TEST(TreeWalkReadAhead, DeepChainsWithSideBranchesKeepTheirOrder) {
  TempTree tree;
  std::string chain;
  for (int level = 0; level < 120; ++level) {
    chain += Numbered("level", level) + "/";
    tree.File(chain + "side/a.txt");
    tree.File(chain + "side/deeper/b.dat");
    tree.File(chain + Numbered("file", level) + ".txt");
  }
  tree.File("after/last.txt");
  ExpectSameAsOneAtATime(tree.Root(), "side");
}

TEST(TreeWalkReadAhead, WideFoldersKeepTheirOrder) {
  TempTree tree;
  for (int i = 0; i < 600; ++i) {
    const std::string folder = Numbered("wide/f", i);
    tree.File(folder + "/x.txt");
    if (i % 7 == 0)
      tree.File(folder + "/inner/y.txt");
    if (i % 50 == 0)
      tree.Folder(folder + "/.hidden/kept");
    tree.File(Numbered("wide/file", i) + ".txt");
  }
  tree.File("narrow/z.txt");
  ExpectSameAsOneAtATime(tree.Root(), "inner");
}

TEST(TreeWalkReadAhead, LinksAreEnteredAtTheSamePlaceAsWhenReadOneAtATime) {
  TempTree tree;
  const std::string root = tree.Path("root") + "/";
  tree.File("outside/secret.txt");
  tree.File("root/docs/shared/s.txt");
  tree.File("root/docs/shared/deep/t.txt");
  // Many links to one folder, met at different depths: only the first met in the walk's order
  // is entered, though the workers may read any of them first.
  for (int i = 0; i < 30; ++i) {
    const std::string site = Numbered("root/site", i);
    tree.Folder(site + "/sub");
    fs::create_directory_symlink(tree.FsPath("root/docs/shared"), tree.FsPath(site + "/shared"));
    fs::create_directory_symlink("../../docs", tree.FsPath(site + "/sub/docs"));
    fs::create_directory_symlink("../../outside", tree.FsPath(site + "/out"));
    fs::create_directory_symlink("..", tree.FsPath(site + "/up"));
  }
  // A farm: two links to each next level, 2^12 ways through it.
  for (int level = 0; level <= 12; ++level) {
    const std::string name = Numbered("root/farm/L", level);
    tree.File(name + Numbered("/f", level) + ".txt");
    if (level < 12) {
      fs::create_directory_symlink(Numbered("../L", level + 1), tree.FsPath(name + "/a"));
      fs::create_directory_symlink(Numbered("../L", level + 1), tree.FsPath(name + "/b"));
    }
  }
  fs::create_directory_symlink("/", tree.FsPath("root/z:"));
  ExpectSameAsOneAtATime(root, "shared");
}

TEST(TreeWalkReadAhead, FewHandlesAreReopenedByNameWithoutChangingTheOrder) {
  // Many folders whose subfolders are still to be opened when the handles run short: the
  // workers give up the outermost handles and open those folders again on the way back.
  TempTree tree;
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 5; ++b) {
      const std::string folder = Numbered("a", a) + Numbered("/b", b);
      tree.File(folder + "/c/x.txt");
      tree.File(folder + "/y.txt");
    }
  }
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = 16;
  ::setrlimit(RLIMIT_NOFILE, &tight);
  const std::vector<std::string> expected = Found(true, tree.Root(), ".txt", kOneAtATime);
  const std::vector<std::string> ahead = Found(true, tree.Root(), ".txt", WalkOptions{64});
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(expected.size(), 300u);
  EXPECT_EQ(ahead, expected);
}

// True when `part` is `whole` with some entries left out, in the same order.
bool IsInOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::size_t at = 0;
  for (const std::string& path : part) {
    while (at < whole.size() && whole[at] != path)
      ++at;
    if (at == whole.size())
      return false;
    ++at;
  }
  return true;
}

// Folders removed or locked while the walk is under way: the workers may have read them ahead or
// not. Either way the walk lists what a walk reading one folder at a time lists on the tree as it
// was, in the same order, leaving out at most what lay in the changed branches.
TEST(TreeWalkReadAhead, FoldersThatVanishOrGetLockedDuringTheWalkLeaveTheOrderAlone) {
  for (const bool files : {true, false}) {
    TempTree tree;
    for (int i = 0; i < 40; ++i) {
      tree.File(Numbered("early/e", i) + "/x.txt");
      tree.File(Numbered("late/gone/g", i) + "/x.txt");
      tree.File(Numbered("late/locked/l", i) + "/x.txt");
      tree.File(Numbered("late/kept/k", i) + "/x.txt");
    }
    const std::string filter = files ? ".txt" : tree.Root();
    const std::vector<std::string> before = Found(files, tree.Root(), filter, kOneAtATime);
    bool changed = false;
    const PendingEvents change_once = [&] {
      if (!changed) {
        changed = true;
        fs::remove_all(tree.FsPath("late/gone"));
        ::chmod(tree.Path("late/locked").c_str(), 0);
        for (int i = 0; i < 40; i += 2)
          ::chmod(tree.Path(Numbered("late/kept/k", i)).c_str(), 0);
      }
      return true;
    };
    std::vector<std::string> during;
    {
      test::PermissionsApply as_a_user;
      during = Found(files, tree.Root(), filter, WalkOptions{64}, change_once);
    }
    ::chmod(tree.Path("late/locked").c_str(), 0755);
    for (int i = 0; i < 40; i += 2)
      ::chmod(tree.Path(Numbered("late/kept/k", i)).c_str(), 0755);
    SCOPED_TRACE(files ? "files" : "folders");
    EXPECT_TRUE(changed);
    EXPECT_TRUE(IsInOrderWithin(during, before));
    // What no change touched is all there.
    for (const std::string& path : before) {
      if (path.rfind(tree.Path("late/"), 0) != 0) {
        EXPECT_NE(std::find(during.begin(), during.end(), path), during.end()) << path;
      }
    }
  }
}

// The threads of this process, the walk's workers included.
std::size_t ThreadsRunning() {
  std::size_t count = 0;
  for ([[maybe_unused]] const fs::directory_entry& thread :
       fs::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// The threads of this process once those that were joined have left it: the kernel lists a
// thread that has ended a little longer than it takes to wake the thread joining it.
std::size_t ThreadsRunningOnce(std::size_t expected) {
  std::size_t count = ThreadsRunning();
  for (int i = 0; i < 200 && count != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    count = ThreadsRunning();
  }
  return count;
}

TEST(TreeWalkReadAhead, ClosingTheWindowMidWalkStopsAndEndsEveryWorker) {
  TempTree tree;
  for (int i = 0; i < 300; ++i)
    tree.File(Numbered("site", i / 20) + Numbered("/folder", i) + "/x.txt");
  const std::size_t threads_before = ThreadsRunning();
  for (const bool files : {true, false}) {
    for (const int closes_at : {1, 2, 40}) {
      int calls = 0;
      std::size_t most_threads = 0;
      const PendingEvents window = [&] {
        most_threads = std::max(most_threads, ThreadsRunning());
        return ++calls < closes_at;
      };
      FoundPaths list;
      const bool completed =
          files ? FindFilesContaining(tree.Root(), files ? ".txt" : "folder", list, window)
                : FindFoldersContaining(tree.Root(), "folder", list, window);
      SCOPED_TRACE(std::to_string(closes_at));
      EXPECT_FALSE(completed);
      EXPECT_EQ(calls, closes_at);  // not asked again once it said the window is closing
      EXPECT_EQ(ThreadsRunningOnce(threads_before), threads_before);
      if (closes_at > 1) {
        EXPECT_GT(most_threads, threads_before);  // workers did run
      }
    }
  }
}

}  // namespace
}  // namespace oxl::search
