// oxl in a Linux script's hands: a reader that waits on a slow tree, a reader that goes away, a
// full disk behind standard output, names that hold a newline, folders that cannot be read.
#include <fcntl.h>
#include <linux/securebits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/oxl_program.h"
#include "core/texts.h"
#include "support/caseless_mount.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// What the child says when it could not give up root's override of permissions.
constexpr int kNoPlainUser = 125;

struct Started {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output, unless it goes to a file
  int error = -1;   // the read end of its standard error
};

struct StartOptions {
  std::string output_file;       // standard output goes there instead of a pipe
  bool as_a_plain_user = false;  // permission bits apply to it, as to any user
  // When set, the most file handles it may open, its standard streams among them; a program
  // that would then run for ever is ended by an alarm.
  rlim_t handle_limit = 0;
};

Started StartOxl(const std::vector<std::string>& arguments, const StartOptions& options = {}) {
  int out[2] = {-1, -1}, err[2];
  if ((options.output_file.empty() && ::pipe2(out, O_CLOEXEC) != 0) ||
      ::pipe2(err, O_CLOEXEC) != 0) {
    return {};
  }
  const std::string program = OxlProgram();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int output = options.output_file.empty()
                           ? out[1]
                           : ::open(options.output_file.c_str(), O_WRONLY | O_TRUNC);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::signal(SIGPIPE, SIG_DFL);
    // Root keeps no capability across the exec: permission bits hold for the program.
    if (options.as_a_plain_user && ::geteuid() == 0 &&
        ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT, 0, 0, 0) != 0)
      ::_exit(kNoPlainUser);
    if (options.handle_limit > 0) {
      ::close_range(3, ~0U, 0);  // nothing the test's runner left open takes a handle
      rlimit limit{};
      ::getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = options.handle_limit;
      ::setrlimit(RLIMIT_NOFILE, &limit);
      ::alarm(120);
    }
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (out[1] >= 0)
    ::close(out[1]);
  ::close(err[1]);
  return {child, out[0], err[0]};
}

std::string ReadToEnd(int& descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got > 0)
      text.append(buffer, static_cast<std::size_t>(got));
    else if (got < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  ::close(descriptor);
  descriptor = -1;
  return text;
}

// The raw status of waitpid.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

struct Finished {
  int status = -1;  // exit status; -1 when it did not exit
  std::string output;
  std::string error;
};

Finished RunOxl(const std::vector<std::string>& arguments, const StartOptions& options = {}) {
  Started started = StartOxl(arguments, options);
  Finished finished;
  // stdout first: its pipe is the one that fills; the program writes little on stderr.
  if (started.output >= 0)
    finished.output = ReadToEnd(started.output);
  finished.error = ReadToEnd(started.error);
  const int status = WaitFor(started.pid);
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

TEST(OxlPosix, TheFirstPathReachesTheReaderWhileTheWalkOfASlowTreeGoesOn) {
  // A mount that answers each request after 10 ms, one request at a time: its walk takes
  // seconds.
  std::string why_not;
  const std::unique_ptr<CaselessMount> mount = CaselessMount::Start(why_not, 10000);
  if (!mount)
    GTEST_SKIP() << why_not;
  for (int i = 0; i < 40; ++i) {
    std::string folder(1, 'd');
    folder += std::to_string(i);
    folder += "/sous";
    std::filesystem::create_directories(mount->StoredPath(folder));
  }

  Started started = StartOxl({"search", mount->Root(), "d"});
  ASSERT_GT(started.pid, 0);
  std::string first;
  char c = 0;
  while (first.find('\n') == std::string::npos && ::read(started.output, &c, 1) == 1)
    first += c;
  int status = 0;
  const bool walk_still_going = ::waitpid(started.pid, &status, WNOHANG) == 0;
  const std::string rest = ReadToEnd(started.output);
  const std::string error = ReadToEnd(started.error);
  status = WaitFor(started.pid);
  EXPECT_TRUE(walk_still_going) << "the first path came only once the walk had ended";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kDone) << error;
  const std::vector<std::string> lines = Split(first + rest);
  EXPECT_EQ(lines.size(), 80u);
  EXPECT_EQ(LastLine(error), core::texts::FoldersFound(80));
}

TEST(OxlPosix, AReaderThatGoesAwayEndsTheProgramQuietly) {
  TempTree tree;
  // Far more than a pipe holds: the program is still writing when the reader leaves.
  const std::string long_name(100, 'n');
  for (int i = 0; i < 2000; ++i)
    tree.Folder("public/" + long_name + std::to_string(i));
  Started started = StartOxl({"search", tree.Root(), "public"});
  ASSERT_GT(started.pid, 0);
  char c = 0;
  while (::read(started.output, &c, 1) == 1 && c != '\n') {
  }
  ::close(started.output);
  const std::string error = ReadToEnd(started.error);
  const int status = WaitFor(started.pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << error;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_EQ(error, "");
}

TEST(OxlPosix, AFullDiskBehindStandardOutputIsToldInFrenchWithStatusOne) {
  TempTree tree;
  tree.File("a/logo.txt");
  tree.File("b/logo.txt");
  tree.File("source/modele.txt");
  const std::vector<std::string> runs[] = {
      {"search", tree.Root(), "logo.txt"},
      {"search", tree.Root(), "logo.txt", "--count"},
      {"delete", tree.Root(), "logo.txt", "--dry-run"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments.back());
    const Finished run = RunOxl(arguments, {"/dev/full", false});
    EXPECT_EQ(run.status, kFailed) << run.error;
    EXPECT_NE(run.error.find("oxl : erreur d'écriture sur la sortie standard : plus de place sur "
                             "le disque"),
              std::string::npos)
        << run.error;
  }
  EXPECT_TRUE(tree.Exists("a/logo.txt"));
}

// The forged path of a name holding a newline, as a script author met it.
TEST(OxlPosix, ANameHoldingANewlineCannotForgeAPathWithoutNull) {
  TempTree tree;
  const std::string outside = tree.Path("out");  // beside the root, never listed
  tree.File("out/keep.txt", "precious");
  const std::string forged_folder = "t/b\n" + outside;
  tree.File(forged_folder + "/keep.txt");
  tree.File("t/tab\there/back\\slash/keep.txt");
  tree.File(
      "t/bell\x01"
      "del\x7f/keep.txt");
  const std::string root = tree.Path("t");

  const ProgramRun plain = Oxl({"search", root, "keep.txt"});
  EXPECT_EQ(plain.status, kDone) << plain.error;
  std::vector<std::string> lines = Split(plain.output);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{root + "/b\\n" + outside + "/keep.txt",
                                             root + "/bell\\001del\\177/keep.txt",
                                             root + "/tab\\there/back\\\\slash/keep.txt"}));
  for (const std::string& line : lines)
    EXPECT_NE(line, outside + "/keep.txt");
  // Once per run, the warning names --null.
  const std::string warning = "ils sont écrits échappés";
  const std::size_t first = plain.error.find(warning);
  ASSERT_NE(first, std::string::npos) << plain.error;
  EXPECT_EQ(plain.error.find(warning, first + 1), std::string::npos) << plain.error;
  EXPECT_NE(plain.error.find("--null"), std::string::npos) << plain.error;

  const ProgramRun nul = Oxl({"search", root, "keep.txt", "--null"});
  std::vector<std::string> exact = Split(nul.output, '\0');
  std::sort(exact.begin(), exact.end());
  EXPECT_EQ(exact, (std::vector<std::string>{tree.Path(forged_folder + "/keep.txt"),
                                             tree.Path("t/bell\x01"
                                                       "del\x7f/keep.txt"),
                                             tree.Path("t/tab\there/back\\slash/keep.txt")}));
  EXPECT_EQ(nul.error.find(warning), std::string::npos) << nul.error;

  // A dry run takes --null too, and escapes alike without it.
  const ProgramRun dry = Oxl({"delete", root, "keep.txt", "--dry-run", "--null"});
  EXPECT_NE(dry.output.find("supprime " + tree.Path(forged_folder + "/keep.txt") + '\0'),
            std::string::npos);
  const ProgramRun dry_plain = Oxl({"delete", root, "keep.txt", "--dry-run"});
  EXPECT_NE(dry_plain.output.find("supprime " + root + "/b\\n" + outside + "/keep.txt\n"),
            std::string::npos);
  EXPECT_EQ(tree.Read("out/keep.txt"), "precious");
}

TEST(OxlPosix, AnUnreadableFolderIsNamedAndTheRestOfTheWalkGoesOnWithStatusOne) {
  TempTree tree;
  tree.File("sites/a/public/logo.txt");
  tree.File("sites/locked/public/logo.txt");
  tree.File("sites/z/public/logo.txt");
  tree.File("source/modele.txt", "new");
  ::chmod(tree.Path("sites/locked").c_str(), 0);
  ::chmod(tree.Root().c_str(), 0755);  // the temporary tree is root's own otherwise
  const std::string locked = tree.Path("sites/locked") + "/";
  const std::string message = "oxl : le dossier « " + locked + " » ne peut pas être lu";

  const Finished search = RunOxl({"search", tree.Root(), "logo.txt"}, {"", true});
  if (search.status == kNoPlainUser)
    GTEST_SKIP() << "root's override of permissions cannot be given up here";
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_NE(search.error.find(message), std::string::npos) << search.error;
  EXPECT_EQ(Split(search.output).size(), 2u);
  EXPECT_EQ(LastLine(search.error), core::texts::FilesFound(2));

  // A command acts on what was found and still ends with status 1.
  const Finished copy =
      RunOxl({"copy", tree.Path("sites"), "public", tree.Path("source/modele.txt")}, {"", true});
  EXPECT_EQ(copy.status, kFailed) << copy.error;
  EXPECT_NE(copy.error.find(message), std::string::npos) << copy.error;
  EXPECT_EQ(LastLine(copy.error), core::texts::FilesCopied(2));

  // A root that cannot be read is no search at all.
  const Finished root = RunOxl({"search", tree.Path("sites/locked"), "logo.txt"}, {"", true});
  ::chmod(tree.Path("sites/locked").c_str(), 0755);
  EXPECT_EQ(root.status, kUsage);
  EXPECT_NE(root.error.find("ne peut pas être lu"), std::string::npos) << root.error;
  EXPECT_EQ(root.output, "");
  EXPECT_EQ(tree.Read("sites/a/public/modele.txt"), "new");
}

TEST(OxlPosix, AFolderWhoseListingFailsIsNamedAndEndsWithStatusOneOrTwoAtTheRoot) {
  // Reads that fail at once (as on a WebDAV mount) or after a first batch.
  std::string why_not;
  const auto mount = CaselessMount::StartLatencyMirror(why_not, /*failing_lists=*/true);
  if (!mount)
    GTEST_SKIP() << why_not;
  const auto stored_file = [&](const std::string& relative, const std::string& content) {
    std::filesystem::create_directories(mount->StoredPath(relative).parent_path());
    std::ofstream(mount->StoredPath(relative)) << content;
  };
  for (const std::string site : {"a", "unlistable", "b/cut-short", "c"})
    stored_file(site + "/public/cible.txt", "old");
  for (int i = 0; i < 150; ++i)
    stored_file("b/cut-short/" + std::string(40, 'n') + std::to_string(i), "");
  const std::string root = mount->Root();
  const auto named = [](const Finished& run, const std::string& folder) {
    return run.error.find("« " + folder + " » ne peut pas être lu") != std::string::npos;
  };

  const Finished search = RunOxl({"search", root, "cible.txt"});
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_TRUE(named(search, root + "unlistable/")) << search.error;
  EXPECT_TRUE(named(search, root + "b/cut-short/")) << search.error;
  EXPECT_EQ(Split(search.output).size(), 2u);
  EXPECT_EQ(LastLine(search.error), core::texts::FilesFound(2));

  // The commands act on what was found, nothing else, and still end with status 1.
  stored_file("source/modele.txt", "new");
  const Finished copy = RunOxl({"copy", root, "public", mount->Path("source/modele.txt")});
  EXPECT_EQ(copy.status, kFailed) << copy.error;
  EXPECT_TRUE(named(copy, root + "unlistable/")) << copy.error;
  EXPECT_EQ(LastLine(copy.error), core::texts::FilesCopied(2));
  const Finished remove = RunOxl({"delete", root, "cible.txt"});
  EXPECT_EQ(remove.status, kFailed) << remove.error;
  EXPECT_TRUE(named(remove, root + "b/cut-short/")) << remove.error;
  EXPECT_EQ(LastLine(remove.error), core::texts::FilesDeleted(2));
  EXPECT_FALSE(std::filesystem::exists(mount->StoredPath("a/public/cible.txt")));
  for (const std::string unread : {"unlistable", "b/cut-short"}) {
    EXPECT_TRUE(std::filesystem::exists(mount->StoredPath(unread + "/public/cible.txt")));
    EXPECT_FALSE(std::filesystem::exists(mount->StoredPath(unread + "/public/modele.txt")));
  }

  // A root that cannot be listed is no search at all.
  for (const std::string unread : {"unlistable", "b/cut-short"}) {
    const Finished at_root = RunOxl({"search", root + unread, "cible.txt"});
    EXPECT_EQ(at_root.status, kUsage) << at_root.error;
    EXPECT_NE(at_root.error.find("ne peut pas être lu"), std::string::npos) << at_root.error;
    EXPECT_EQ(at_root.output, "");
  }
}

TEST(OxlPosix, RunningOutOfFileHandlesStopsTheSearchWithStatusOneAndNoCommandRuns) {
  TempTree tree;
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 100; ++b)
      tree.Folder("t/d" + std::to_string(a) + "/e" + std::to_string(b));
    tree.File("t/d" + std::to_string(a) + "/e7/f.txt");
  }
  const std::string root = tree.Path("t");
  // One handle besides the standard streams: the root opens, no folder below it can.
  StartOptions starved;
  starved.handle_limit = 4;
  const Finished search = RunOxl({"search", root, "f.txt"}, starved);
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_NE(search.error.find("trop de fichiers ouverts"), std::string::npos) << search.error;
  EXPECT_EQ(search.output, "");
  EXPECT_EQ(search.error.find("trouvé"), std::string::npos) << search.error;
  // A command never acts on the part of the tree a stopped search had seen.
  const Finished remove = RunOxl({"delete", root, "f.txt"}, starved);
  EXPECT_EQ(remove.status, kFailed) << remove.error;
  EXPECT_NE(remove.error.find("trop de fichiers ouverts"), std::string::npos) << remove.error;
  EXPECT_TRUE(tree.Exists("t/d0/e7/f.txt"));

  // Short of handles, but with some to spare: the search ends with everything found.
  for (const rlim_t limit : {5, 8, 12}) {
    SCOPED_TRACE(limit);
    StartOptions short_of_handles;
    short_of_handles.handle_limit = limit;
    const Finished count = RunOxl({"search", root, "f.txt", "--count"}, short_of_handles);
    EXPECT_EQ(count.status, kDone) << count.error;
    EXPECT_EQ(count.output, core::texts::FilesFound(30) + "\n");
  }
}

}  // namespace
}  // namespace oxl::test
