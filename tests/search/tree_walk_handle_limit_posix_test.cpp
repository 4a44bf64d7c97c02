// The walk with few file handles left: whatever the limit, it ends, either with everything a
// walk reading one folder at a time finds or by saying it ran out of handles, and never waits
// for a read that no thread will carry out. Each walk runs in a child process under its limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "search/search_command.h"
#include "search/tree_walk.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::search {
namespace {

using test::TempTree;

std::string Numbered(std::string_view before, int number) {
  return std::string(before) + std::to_string(number);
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
  FoundPaths one_at_a_time;
  FindFilesContaining(
      tree.Root(), ".txt", one_at_a_time, [] { return true; }, WalkOptions{0});
  const std::vector<std::string> expected = test::Strings(one_at_a_time);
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

}  // namespace
}  // namespace oxl::search
