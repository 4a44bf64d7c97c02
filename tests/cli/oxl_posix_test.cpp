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

#include "cli/oxl_process_posix.h"
#include "cli/oxl_program.h"
#include "core/texts.h"
#include "platform/fileops/file_ops.h"
#include "support/caseless_mount.h"
#include "support/deep_chain_posix.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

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
  const std::string warning = "des chemins sont écrits échappés";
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

// A folder named "a\nb" (backslash, n) and one named "a", newline, "b": each line of search
// names one of them, and a --skip names one or is refused.
TEST(OxlPosix, EscapedLinesAreOneToOneAndSkipReadsThemOrRefusesTwoEntries) {
  const std::string literal = "t/a\\nb/keep.txt";
  const std::string newline = "t/a\nb/keep.txt";
  const std::string backslash = "t/c\\d/keep.txt";
  const auto plant = [&](const TempTree& tree) {
    for (const std::string& file : {literal, newline, backslash})
      tree.File(file, "precious");
  };
  {
    TempTree tree;
    plant(tree);
    const std::string root = tree.Path("t");
    const ProgramRun search = Oxl({"search", root, "keep.txt"});
    EXPECT_EQ(search.status, kDone) << search.error;
    std::vector<std::string> lines = Split(search.output);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{root + "/a\\\\nb/keep.txt", root + "/a\\nb/keep.txt",
                                               root + "/c\\\\d/keep.txt"}));
  }
  struct SkipCase {
    const char* name;
    std::string skip;  // relative to the tree
    int status;
    std::vector<std::string> left;  // the files still there afterwards
    const char* message;            // a part of standard error
  };
  const SkipCase cases[] = {
      {"the line of the literal name", "t/a\\\\nb/keep.txt", kDone, {literal}, ""},
      {"the literal name as it is, which is also the newline's line",
       literal,
       kUsage,
       {literal, newline, backslash},
       "désigne deux entrées"},
      {"the newline's name as it is (--null)", newline, kDone, {newline}, ""},
      {"a backslash's line", "t/c\\\\d/keep.txt", kDone, {backslash}, ""},
      {"a backslash's name as it is", backslash, kDone, {backslash}, ""},
      {"a line that names nothing",
       "t/a\\\\\\nb/keep.txt",
       kUsage,
       {literal, newline, backslash},
       "ne figure pas"},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    plant(tree);
    const ProgramRun run = Oxl({"delete", tree.Path("t"), "keep.txt", "--skip", tree.Path(c.skip)});
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
    for (const std::string& file : {literal, newline, backslash}) {
      const bool kept = std::find(c.left.begin(), c.left.end(), file) != c.left.end();
      EXPECT_EQ(tree.Exists(file), kept) << file;
    }
  }
}

// The first listed file or folder lies deeper than the system takes a path in one call: the
// commands are available and act on it, beneath the root by handle.
TEST(OxlPosix, TheCommandsActOnAFirstEntryBeyondTheLongestPath) {
  TempTree tree;
  constexpr int kDepth = 2500;  // about 5000 characters of path
  tree.File("modele.txt", "new");
  tree.Folder("long");
  ASSERT_TRUE(MakeDeepChain(tree.Path("long"), kDepth));
  std::string bottom = tree.Path("long");
  for (int i = 0; i < kDepth; ++i)
    bottom += "/d";
  ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
  const std::string root = tree.Path("long");
  const std::string source = tree.Path("modele.txt");

  // Only the folders past the limit hold this filter; a dry run changes nothing.
  std::string deep_filter;
  constexpr int kFilterDepth = 2490;  // past the limit on its own
  for (int i = 0; i < kFilterDepth; ++i)
    deep_filter += "/d";
  const ProgramRun copy = Oxl({"copy", root, deep_filter, source, "--dry-run"});
  EXPECT_EQ(copy.status, kDone) << copy.error.substr(0, 300);
  EXPECT_EQ(Split(copy.output).size(), static_cast<std::size_t>(kDepth - kFilterDepth + 1));

  const ProgramRun planned = Oxl({"delete", root, "bottom.txt", "--dry-run"});
  EXPECT_EQ(planned.status, kDone) << planned.error.substr(0, 300);
  EXPECT_EQ(planned.output, "supprime " + bottom + "/bottom.txt\n");
  const ProgramRun replace = Oxl({"replace", root, "bottom.txt", source});
  EXPECT_EQ(replace.status, kDone) << replace.error.substr(0, 300);
  EXPECT_EQ(LastLine(replace.error), core::texts::FilesReplaced(1));
  EXPECT_FALSE(platform::EntryExists(bottom + "/bottom.txt"));
  ASSERT_TRUE(platform::EntryExists(bottom + "/modele.txt"));
  ASSERT_EQ(platform::RenameEntry(bottom + "/modele.txt", bottom + "/bottom.txt", false),
            std::error_code());

  const ProgramRun remove = Oxl({"delete", root, "bottom.txt"});
  EXPECT_EQ(remove.status, kDone) << remove.error.substr(0, 300);
  EXPECT_EQ(LastLine(remove.error), core::texts::FilesDeleted(1));
  EXPECT_FALSE(platform::EntryExists(bottom + "/bottom.txt"));
  EXPECT_EQ(tree.Read("modele.txt"), "new");
  // The chain's clean-up expects the file it was made with at the bottom.
  ASSERT_EQ(platform::CopyIntoPlace(source, bottom + "/bottom.txt", {}), std::error_code());
  RemoveDeepChain(root, kDepth);
}

// A source file that cannot be read is named with the reason before the walk: the tree's
// unreadable folder is never met.
TEST(OxlPosix, AnUnreadableSourceIsToldBeforeTheWalk) {
  TempTree tree;
  tree.File("sites/a/public/logo.txt");
  tree.Folder("sites/locked/public");
  tree.File("source/modele.txt", "new");
  ::chmod(tree.Path("source/modele.txt").c_str(), 0);
  ::chmod(tree.Path("sites/locked").c_str(), 0);
  ::chmod(tree.Root().c_str(), 0755);
  for (const char* command : {"copy", "replace"}) {
    SCOPED_TRACE(command);
    const bool copy = std::string(command) == "copy";
    const Finished run = RunOxl(
        {command, tree.Path("sites"), copy ? "public" : "logo.txt", tree.Path("source/modele.txt")},
        {"", true});
    if (run.status == kNoPlainUser)
      GTEST_SKIP() << "root's override of permissions cannot be given up here";
    EXPECT_EQ(run.status, kUsage) << run.error;
    EXPECT_EQ(run.error, "oxl : le fichier SOURCE « " + tree.Path("source/modele.txt") +
                             " » ne peut pas être lu : permission refusée\n");
  }
  ::chmod(tree.Path("sites/locked").c_str(), 0755);
  EXPECT_TRUE(tree.Exists("sites/a/public/logo.txt"));
  EXPECT_FALSE(tree.Exists("sites/a/public/modele.txt"));
}

}  // namespace
}  // namespace oxl::test
