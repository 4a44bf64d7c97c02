// Folders read ahead on worker threads must reach the walk in exactly the order of a walk that
// reads one folder at a time: the trees below are built to tempt the workers out of that order
// (long chains, wide folders, links whose first way in decides what is listed, folders that
// change while they are being read ahead), and the walk must stop every worker when the window
// closes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/texts.h"
#include "search/search_command.h"
#include "search/tree_walk.h"
#include "support/found_lists.h"
#include "support/permissions_posix.h"
#include "support/recording_view.h"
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

// Runs `prepare`, then `run` under a limit of `limit` file handles, in a child process (its
// standard streams among the handles, nothing else of the test's), so that work that never ends
// is ended by an alarm rather than holding the test. What `run` returns, unless it did not end.
std::optional<std::string> InChildWithHandleLimit(rlim_t limit,
                                                  const std::function<void()>& prepare,
                                                  const std::function<std::string()>& run) {
  TempTree report;
  const std::string report_path = report.Path("report.txt");
  const int report_fd = ::open(report_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  constexpr int kReportFd = 900;  // beyond any limit tried: it takes none of the handles
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(120);
    ::dup2(report_fd, kReportFd);
    for (int fd = 3; fd < kReportFd; ++fd)
      ::close(fd);
    // UndefinedBehaviorSanitizer checks a virtual call the first time through a pipe, which a
    // process short of handles may not open: `prepare`, run with every handle it wants, has each
    // of them checked once, and known from then on.
    prepare();
    rlimit tight{};
    ::getrlimit(RLIMIT_NOFILE, &tight);
    tight.rlim_cur = limit;
    ::setrlimit(RLIMIT_NOFILE, &tight);
    const std::string text = run();
    const bool written =
        ::write(kReportFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(report_fd);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return report.Read("report.txt");
}

// What a walk under a limit on file handles came to.
struct WalkUnderLimit {
  bool finished = false;  // the child ended of itself, in time
  bool completed = false;
  std::vector<std::string> out_of_handles;  // the folders told, one at most
  std::vector<std::string> found;
};

WalkUnderLimit WalkWithHandleLimit(const std::string& root, rlim_t limit) {
  struct Heard final : WalkListener {
    void Found(std::string_view) override {}
    void Unreadable(std::string_view) override {}
    void OutOfHandles(std::string_view folder) override { folders.emplace_back(folder); }
    std::vector<std::string> folders;
  };
  Heard heard;
  WalkOptions options;
  options.listener = &heard;
  const auto walk = [&] {
    FoundPaths list;
    const bool completed = FindFilesContaining(
        root, ".txt", list, [] { return true; }, options);
    std::string text = completed ? "completed\n" : "stopped\n";
    for (const std::string& folder : heard.folders)
      text += "out of handles " + folder + "\n";
    for (const std::string& path : test::Strings(list))
      text += path + "\n";
    return text;
  };
  const std::optional<std::string> text = InChildWithHandleLimit(
      limit,
      [&] {
        static_cast<WalkListener&>(heard).OutOfHandles("");
        walk();
        heard.folders.clear();
      },
      walk);
  WalkUnderLimit under_limit;
  under_limit.finished = text.has_value();
  std::istringstream lines(text.value_or(""));
  std::string line;
  std::getline(lines, line);
  under_limit.completed = line == "completed";
  const std::string told = "out of handles ";
  while (std::getline(lines, line)) {
    if (line.rfind(told, 0) == 0)
      under_limit.out_of_handles.push_back(line.substr(told.size()));
    else
      under_limit.found.push_back(line);
  }
  return under_limit;
}

TEST(TreeWalkReadAhead, WithAnyHandleLimitTheWalkEndsOrStopsSayingItRanOutOfHandles) {
  // 3,000 folders with their subfolders still to be opened when the handles run short; reads
  // in flight find none left at any moment.
  TempTree tree;
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 100; ++b)
      tree.Folder(Numbered("d", a) + Numbered("/e", b));
    tree.File(Numbered("d", a) + "/e7/f.txt");
  }
  const std::vector<std::string> expected = Found(true, tree.Root(), ".txt", kOneAtATime);
  ASSERT_EQ(expected.size(), 30u);
  // Three standard streams and one handle to spare: the root opens, no subfolder can.
  const WalkUnderLimit starved = WalkWithHandleLimit(tree.Root(), 4);
  ASSERT_TRUE(starved.finished) << "the walk did not end";
  EXPECT_FALSE(starved.completed);
  ASSERT_EQ(starved.out_of_handles.size(), 1u);
  EXPECT_EQ(starved.out_of_handles[0].rfind(tree.Root(), 0), 0u) << starved.out_of_handles[0];
  EXPECT_TRUE(starved.found.empty());
  // Two to spare and more: the walk finds everything, in its order, however short the handles.
  for (const rlim_t limit : {5, 6, 7, 8, 9, 10, 11, 12, 16, 24}) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", run " + std::to_string(run));
      const WalkUnderLimit walk = WalkWithHandleLimit(tree.Root(), limit);
      ASSERT_TRUE(walk.finished) << "the walk did not end";
      EXPECT_TRUE(walk.completed);
      EXPECT_TRUE(walk.out_of_handles.empty());
      EXPECT_EQ(walk.found, expected);
    }
  }
}

// In the window: a search that runs out of handles says so in the error box, keeps the list
// of the search before it and its count, and leaves the commands as they were.
TEST(TreeWalkReadAhead, AWindowSearchOutOfHandlesSaysSoAndKeepsThePreviousList) {
  TempTree tree;
  for (int a = 0; a < 30; ++a)
    tree.File(Numbered("d", a) + "/e/f.txt");
  test::RecordingView view;
  view.root = tree.Root();
  view.filter = "f.txt";
  FoundList found;
  const std::optional<std::string> text = InChildWithHandleLimit(
      4,
      [&] {
        // Twice: the second frees what the first kept for the commands, as a stopped search
        // frees its own.
        SearchExecute(view, found);
        SearchExecute(view, found);
      },
      [&] {
        const std::size_t before = found.Count();
        const std::string count_before = view.count_text;
        const bool delete_before = view.enabled.at(core::Command::kDelete);
        view.errors.clear();
        SearchExecute(view, found);
        std::string said = std::to_string(before) + "\n";
        said += found.Count() == before && view.count_text == count_before &&
                        view.enabled.at(core::Command::kDelete) == delete_before &&
                        view.enabled.at(core::Command::kSearch)
                    ? "kept\n"
                    : "changed\n";
        said += view.progress_texts.empty() ? "" : view.progress_texts.back() + "\n";
        for (const std::string& error : view.errors)
          said += error + "\n";
        return said;
      });
  ASSERT_TRUE(text.has_value()) << "the search did not end";
  std::istringstream lines(*text);
  std::string count, kept, progress, error;
  std::getline(lines, count);
  std::getline(lines, kept);
  std::getline(lines, progress);
  std::getline(lines, error);
  EXPECT_EQ(count, "30");
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(progress, core::texts::kSearchStopped);
  EXPECT_EQ(error.rfind("Recherche arrêtée au dossier « " + tree.Root(), 0), 0u) << error;
  EXPECT_NE(error.find("trop de fichiers ouverts"), std::string::npos) << error;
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
