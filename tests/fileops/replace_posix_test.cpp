// Replace on Linux keeps what made the replaced file the user's, never names a temporary file,
// and a copy cut off by the end of the process leaves nothing behind.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "support/found_lists.h"
#include "support/permissions_posix.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::ListOf;
using test::TempTree;

// Uses lstat, so a symbolic link would be described itself, not its target. A failed call leaves
// the zeroed struct, whose mode 0 matches none of the modes expected below.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

// The two listed files get modes (0600 and 0755) that differ from the source's 0644, so a copy
// that kept the source's bits would show in either folder.
TEST(ReplacePosix, TheCopyKeepsThePermissionBitsOwnerAndGroupOfTheFileItReplaces) {
  TempTree tree;
  tree.File("modele.txt", "new");
  tree.File("private/notes.txt", "old");
  tree.File("scripts/run.sh", "old");
  tree.Folder("fresh");
  ::chmod(tree.Path("modele.txt").c_str(), 0644);
  ::chmod(tree.Path("private/notes.txt").c_str(), 0600);
  ::chmod(tree.Path("scripts/run.sh").c_str(), 0755);
  // Giving a file to another user takes root. The two ids differ from each other, so an owner and
  // group put in the wrong order would show too.
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    ASSERT_EQ(::chown(tree.Path("private/notes.txt").c_str(), 1234, 4321), 0);
  }
  test::RecordingView view;
  view.source = tree.Path("modele.txt");
  EXPECT_TRUE(
      ReplaceFilesExecute(
          view, ListOf(search::kFileImage,
                       {tree.Path("private/notes.txt"), tree.Path("scripts/run.sh")}, tree.Root()))
          .AllDone());
  // Runs on the same view as the Replace above, so the check on file_errors that follows covers
  // both commands.
  EXPECT_TRUE(
      CopyFilesExecute(view, ListOf(search::kFolderImage, {tree.Path("fresh") + "/"}, tree.Root()))
          .AllDone());
  ASSERT_TRUE(view.file_errors.empty()) << view.file_errors.front();

  // Looked up under the source's name: the copy that replaced private/notes.txt is
  // private/modele.txt.
  const struct stat private_copy = StatOf(tree.Path("private/modele.txt"));
  // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
  // file's 0100600 becomes 0600.
  EXPECT_EQ(private_copy.st_mode & 07777, 0600u);
  EXPECT_EQ(StatOf(tree.Path("scripts/modele.txt")).st_mode & 07777, 0755u);
  EXPECT_EQ(tree.Read("private/modele.txt"), "new");
  if (as_root) {
    EXPECT_EQ(private_copy.st_uid, 1234u);
    EXPECT_EQ(private_copy.st_gid, 4321u);
  }
  // A new file made by Copy keeps the usual rules: the source's bits, the program's user.
  const struct stat fresh = StatOf(tree.Path("fresh/modele.txt"));
  EXPECT_EQ(fresh.st_mode & 07777, 0644u);
  EXPECT_EQ(fresh.st_uid, ::geteuid());
  // Comes last because GTEST_SKIP returns from the test: by then the checks on bits and content
  // have run, and a failure among them still counts as a failure.
  if (!as_root)
    GTEST_SKIP() << "owner and group checked only where the test may give a file away (root)";
}

// A copy that an earlier run left unfinished, listed by the search before the real file: it goes,
// and its bits (a waiting copy is the user's alone) never pass to the real file.
TEST(ReplacePosix, ACopyLeftUnfinishedNeverGivesItsBitsToTheRealFile) {
  TempTree tree;
  tree.File("modele/consignes.odt", "new");
  tree.File("a/consignes.odt", "old");
  tree.File("a/.~consignes.odt.00c0ffee0123.tmp", "half");
  ::chmod(tree.Path("modele/consignes.odt").c_str(), 0640);
  ::chmod(tree.Path("a/consignes.odt").c_str(), 0644);
  ::chmod(tree.Path("a/.~consignes.odt.00c0ffee0123.tmp").c_str(), 0600);
  test::RecordingView view;
  view.source = tree.Path("modele/consignes.odt");
  view.overwrite_answers = {true, true};
  const CommandOutcome outcome = ReplaceFilesExecute(
      view, ListOf(search::kFileImage,
                   {tree.Path("a/.~consignes.odt.00c0ffee0123.tmp"), tree.Path("a/consignes.odt")},
                   tree.Root()));
  // Only failures are counted here, not AllDone: the test leaves open how the leftover's own entry
  // is tallied.
  EXPECT_EQ(outcome.failed, 0u);
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  EXPECT_EQ(tree.Names("a"), std::vector<std::string>{"consignes.odt"});
  EXPECT_EQ(tree.Read("a/consignes.odt"), "new");
  // Three distinct modes tell where the bits came from: 0644 is the replaced file's, 0640 would be
  // the source's and 0600 the leftover's.
  EXPECT_EQ(StatOf(tree.Path("a/consignes.odt")).st_mode & 07777, 0644u);
}

// Both names lead to one inode, so the file already standing under the source's name is no other
// file to ask about. Afterwards the listed name is gone and only the source's name remains.
TEST(ReplacePosix, AHardLinkOfTheListedFileUnderTheSourcesNameIsTheListedFileItself) {
  TempTree tree;
  tree.File("source/modele.txt", "new");
  tree.File("a/ancien.txt", "old");
  fs::create_hard_link(tree.FsPath("a/ancien.txt"), tree.FsPath("a/modele.txt"));
  test::RecordingView view;
  view.source = tree.Path("source/modele.txt");
  EXPECT_TRUE(ReplaceFilesExecute(
                  view, ListOf(search::kFileImage, {tree.Path("a/ancien.txt")}, tree.Root()))
                  .AllDone());
  EXPECT_TRUE(view.overwrite_questions.empty());
  EXPECT_TRUE(view.file_errors.empty());
  EXPECT_EQ(tree.Names("a"), std::vector<std::string>{"modele.txt"});
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
}

TEST(ReplacePosix, AFailedReplaceNamesTheListedFileNeverATemporaryOne) {
  TempTree tree;
  tree.File("modele.txt", "new");
  tree.File("locked/notes.txt", "old");
  ::chmod(tree.Path("locked").c_str(), 0555);
  test::RecordingView view;
  view.source = tree.Path("modele.txt");
  {
    // The guard lives for this block alone: the command runs under it, while the chmod that
    // reopens the folder and the checks come after it has ended.
    test::PermissionsApply as_a_user;
    EXPECT_EQ(ReplaceFilesExecute(
                  view, ListOf(search::kFileImage, {tree.Path("locked/notes.txt")}, tree.Root()))
                  .failed,
              1u);
  }
  ::chmod(tree.Path("locked").c_str(), 0755);
  // Mode 0555 denies writing in the folder, hence EACCES. Comparing the whole list also proves
  // that the failure is reported once, with the path as it was listed.
  EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::CannotReplace(
                                  tree.Path("locked/notes.txt"),
                                  core::FileErrorReason(platform::ErrnoError(EACCES)))});
  EXPECT_EQ(tree.Read("locked/notes.txt"), "old");
  EXPECT_EQ(tree.Names("locked"), std::vector<std::string>{"notes.txt"});
}

// Runs `command` in a child process that the system ends, as a kill would, once the copy has
// written its first megabyte: the size limit's signal stops it in the middle of the copy.
void RunUntilCutOff(const std::function<void()>& command) {
  // The child works on a copy of the parent's memory: what the command does to the view, or an
  // expectation that fails there, stays in the child. The parent sees only the files on disk and
  // the exit status.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set after the fork, so it binds the child alone. Writing past 1 MiB (1 << 20 bytes) raises
    // SIGXFSZ, which by default ends the process without running destructors or cleanup.
    rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // If the command returns, nothing cut it off: the _exit(0) after it makes WIFSIGNALED false in
    // the parent, and keeps the child from running the remaining tests.
    command();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy was not cut off";
  // The exact signal matters: a crash in the command would also end the child by a signal, but by
  // another one.
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
}

TEST(ReplacePosix, ACopyCutOffByTheEndOfTheProcessLeavesNoPartialFile) {
  TempTree tree;
  {
    // The inner scope closes the stream, so all 8 MiB are on disk before the first fork. That is
    // eight times the child's limit, so a full copy cannot fit under it.
    std::ofstream big(tree.FsPath("modele.bin"), std::ios::binary);
    const std::string block(1 << 20, 'x');
    for (int i = 0; i < 8; ++i)
      big << block;
  }
  tree.Folder("new");
  tree.File("old/modele.bin", "old");
  test::RecordingView view;
  view.source = tree.Path("modele.bin");
  RunUntilCutOff([&] {
    EXPECT_TRUE(
        CopyFilesExecute(view, ListOf(search::kFolderImage, {tree.Path("new") + "/"}, tree.Root()))
            .AllDone());
  });
  // The same cut, now with a file already in place: it must keep its old content, not be truncated
  // or half overwritten.
  RunUntilCutOff([&] {
    EXPECT_TRUE(ReplaceFilesExecute(
                    view, ListOf(search::kFileImage, {tree.Path("old/modele.bin")}, tree.Root()))
                    .AllDone());
  });
  // is_empty counts hidden names as well, so a leftover whose name starts with a dot would fail
  // this.
  EXPECT_TRUE(fs::is_empty(tree.FsPath("new")));
  EXPECT_EQ(tree.Names("old"), std::vector<std::string>{"modele.bin"});
  EXPECT_EQ(tree.Read("old/modele.bin"), "old");
}

// Replace by another name while the listed folders are exchanged with their neighbours, one after
// the other, again and again (another user reorganising the tree): every step of an entry goes
// through the folder it resolved, so whatever folder that is, it ends with one of the two files,
// never with neither.
TEST(ReplacePosix, FoldersExchangedDuringAReplaceByAnotherNameEachKeepAFile) {
  constexpr int kPairs = 1000;
  for (int round = 0; round < 3; ++round) {
    TempTree tree;
    tree.File("src/g.txt", "nouveau");
    std::vector<std::string> listed;
    for (int i = 0; i < kPairs; ++i) {
      const std::string pair = "t/d" + std::to_string(i);
      tree.File(pair + "/public/f2.txt", "public");
      tree.File(pair + "/private/f2.txt", "private");
      listed.push_back(tree.Path(pair + "/public/f2.txt"));
    }
    test::RecordingView view;
    view.source = tree.Path("src/g.txt");
    std::atomic<bool> done{false};
    std::thread exchanger([&] {
      for (int i = 0; !done; i = (i + 1) % kPairs) {
        const std::string pair = tree.Path("t/d" + std::to_string(i));
        ::renameat2(AT_FDCWD, (pair + "/public").c_str(), AT_FDCWD, (pair + "/private").c_str(),
                    RENAME_EXCHANGE);
      }
    });
    const CommandOutcome outcome =
        ReplaceFilesExecute(view, ListOf(search::kFileImage, listed, tree.Root()));
    done = true;
    exchanger.join();
    EXPECT_EQ(outcome.failed, 0u);
    int neither = 0;
    for (int i = 0; i < kPairs; ++i) {
      for (const char* side : {"public", "private"}) {
        const std::string folder = "t/d" + std::to_string(i) + "/" + side;
        neither += !tree.Exists(folder + "/f2.txt") && !tree.Exists(folder + "/g.txt");
      }
    }
    EXPECT_EQ(neither, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace oxl::fileops
