// The Linux primitives and commands where only Linux trees can show it: links, permission bits,
// trees deeper and paths longer than the system takes at once, and the exact French messages.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/leftovers.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "support/deep_chain_posix.h"
#include "support/found_lists.h"
#include "support/permissions_posix.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::HasTemporaryFiles;
using test::PermissionsApply;
using test::TempTree;

// Returns the permission bits with the setuid, setgid and sticky bits, so a special bit left on a
// copy shows up in a comparison. A link is described itself, not followed. A failed lstat gives 0,
// which looks the same as a real mode of 0, so callers should compare with a non-zero mode.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Takes an errno value through the platform error code to the wording that a file message ends
// with, so that expected messages can be built from EACCES and the like.
std::string Reason(int error) {
  return core::FileErrorReason(platform::ErrnoError(error));
}

// Each link that leads somewhere leads to "target" or "target.txt", so a delete that followed one
// would destroy content checked at the end. The cases cover a folder link with and without a final
// slash, a file link, a dangling link and a link met while a tree is being removed.
TEST(ShellDeletePathPosix, ALinkIsRemovedItselfNeverWhatItLeadsTo) {
  TempTree tree;
  tree.File("target/precious.txt");
  tree.File("target.txt", "keep");
  tree.Folder("site");
  fs::create_directory_symlink(tree.FsPath("target"), tree.FsPath("site/to-folder"));
  fs::create_directory_symlink(tree.FsPath("target"), tree.FsPath("site/as-entry"));
  fs::create_symlink(tree.FsPath("target.txt"), tree.FsPath("site/to-file"));
  fs::create_symlink(tree.FsPath("nowhere"), tree.FsPath("site/dangling"));
  tree.File("tree/inside/f.txt");
  fs::create_directory_symlink(tree.FsPath("target"), tree.FsPath("tree/inside/link"));
  test::RecordingView view;
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site/to-folder")), EntryOutcome::kDone);
  // The final slash matters: the system resolves "link/" to the folder behind the link, so the
  // delete has to act on the link in spite of the slash.
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site/as-entry") + "/"),
            EntryOutcome::kDone);  // a listed folder entry
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site/to-file")), EntryOutcome::kDone);
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site/dangling")), EntryOutcome::kDone);
  EXPECT_EQ(ShellDeletePath(view, tree.Path("tree")),
            EntryOutcome::kDone);  // a link deep inside a removed tree
  // An empty folder proves that all four links are gone. An existence test that follows links
  // would call the dangling one absent even while it was still there.
  EXPECT_TRUE(fs::is_empty(tree.FsPath("site")));
  EXPECT_FALSE(tree.Exists("tree"));
  EXPECT_TRUE(tree.Exists("target/precious.txt"));
  EXPECT_EQ(tree.Read("target.txt"), "keep");
  EXPECT_TRUE(view.file_errors.empty());
}

// The modes are set from the inside out, because once "no-access" has mode 0 an ordinary user can
// no longer reach "deeper" through it. The read-only file is no obstacle in itself: removing an
// entry needs rights on the folder that holds it, not on the file.
TEST(ShellDeletePathPosix, ReadOnlyFilesAndOwnLockedFoldersInsideAreRemovedToo) {
  TempTree tree;
  tree.File("site/read-only.txt");
  tree.File("site/ro-folder/f.txt");
  tree.File("site/no-access/f.txt");
  tree.File("site/no-access/deeper/g.txt");
  ::chmod(tree.Path("site/read-only.txt").c_str(), 0444);
  ::chmod(tree.Path("site/ro-folder").c_str(), 0555);
  ::chmod(tree.Path("site/no-access/deeper").c_str(), 0);
  ::chmod(tree.Path("site/no-access").c_str(), 0);
  ::chmod(tree.Path("site").c_str(), 0555);
  test::RecordingView view;
  bool removed;
  {
    PermissionsApply as_a_user;
    // To succeed here the delete must give itself access to its own folders on the way down:
    // "ro-folder" and "site" refuse the removal of entries, and the two folders of mode 0 cannot
    // even be listed.
    removed = ShellDeletePath(view, tree.Path("site")) == EntryOutcome::kDone;
  }
  EXPECT_TRUE(removed);
  EXPECT_FALSE(tree.Exists("site"));
  EXPECT_TRUE(view.file_errors.empty());
}

// One folder that cannot be changed sits inside a tree that otherwise can. The delete must go on
// past the failure, and the result for the whole tree is still a failure.
TEST(ShellDeletePathPosix, WhatCannotBeRemovedIsReportedAndTheRestGoes) {
  TempTree tree;
  tree.File("site/a.txt");
  tree.File("site/theirs/locked.txt");
  tree.File("site/z/b.txt");
  const std::string theirs = tree.Path("site/theirs");
  // Someone else's folder, not writable: only root may give a folder away.
  if (::chown(theirs.c_str(), 65534, 65534) != 0) {
    // Only a lack of privilege skips the test. Any other error from chown makes it fail.
    ASSERT_EQ(errno, EPERM) << std::strerror(errno);
    GTEST_SKIP() << "no folder of another user can be made here: giving one away needs root";
  }
  ::chmod(theirs.c_str(), 0555);
  test::RecordingView view;
  bool removed;
  {
    PermissionsApply as_a_user;
    removed = ShellDeletePath(view, tree.Path("site")) == EntryOutcome::kDone;
  }
  EXPECT_FALSE(removed);
  // Exactly one message is expected, for the file that was refused. The folders "theirs" and
  // "site", which stay only because they are not empty, add none of their own.
  EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::CannotDelete(
                                  theirs + "/locked.txt", Reason(EACCES))});
  EXPECT_TRUE(tree.Exists("site/theirs/locked.txt"));
  // By name, "a.txt" comes before "theirs" and "z" after it, so a walk in name order that stopped
  // at the first failure would leave one of them behind.
  EXPECT_FALSE(tree.Exists("site/a.txt"));
  EXPECT_FALSE(tree.Exists("site/z"));
  EXPECT_EQ(ModeOf(theirs), 0555u);  // someone else's folder is never opened up
  ::chmod(theirs.c_str(), 0755);
}

// Opening up locked folders applies inside the deleted tree and not to the folder above it. The
// user owns this one and could change its mode, yet the delete has to fail rather than do so.
TEST(ShellDeletePathPosix, TheFolderHoldingTheDeletedPathKeepsItsPermissions) {
  TempTree tree;
  tree.File("read-only/listed.txt");
  const std::string holder = tree.Path("read-only");
  ::chmod(holder.c_str(), 0555);
  test::RecordingView view;
  bool removed;
  {
    PermissionsApply as_a_user;
    removed = ShellDeletePath(view, tree.Path("read-only/listed.txt")) == EntryOutcome::kDone;
  }
  // The mode is read before the chmod that follows, which would otherwise replace the very value
  // being checked.
  EXPECT_EQ(ModeOf(holder), 0555u);
  ::chmod(holder.c_str(), 0755);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(tree.Exists("read-only/listed.txt"));
  EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::CannotDelete(
                                  tree.Path("read-only/listed.txt"), Reason(EACCES))});
}

TEST(ShellDeletePathPosix, AMissingPathIsReportedInFrenchWithItsPath) {
  TempTree tree;
  test::RecordingView view;
  const std::string path = tree.Path("gone.txt");
  EXPECT_EQ(ShellDeletePath(view, path), EntryOutcome::kFailed);
  // The sentence is written out in full instead of being built from core::texts, so a change in
  // the wording or in the reason for a missing file fails here.
  EXPECT_EQ(view.file_errors, std::vector<std::string>{"Impossible de supprimer « " + path +
                                                       " » : fichier ou dossier introuvable"});
}

// Two chains are needed: "long" is entered by a path that is itself too long for one system call,
// while "top" is named by a short path and is too deep only once the walk goes down.
TEST(ShellDeletePathPosix, TreesDeeperAndPathsLongerThanTheSystemTakesAreRemoved) {
  TempTree tree;
  constexpr int kDepth = 3000;  // about 6000 characters of path
  tree.Folder("top");
  tree.Folder("long");
  ASSERT_TRUE(test::MakeDeepChain(tree.Path("top"), kDepth));
  ASSERT_TRUE(test::MakeDeepChain(tree.Path("long"), kDepth));
  std::string bottom = tree.Path("long");
  // Each level adds two characters, so 3000 levels add 6000 to the root's own path, against a
  // PATH_MAX of 4096 on Linux. The assertion below checks this before the test relies on it.
  for (int i = 0; i < kDepth; ++i)
    bottom += "/d";
  ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
  // The limit holds for the whole process, so the old value is kept and put back before the
  // checks. Otherwise later tests would run with 64 handles too.
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  // A walk that kept one handle open per level would run out after some sixty of the 3000 levels.
  tight.rlim_cur = 64;  // far fewer handles than levels
  ::setrlimit(RLIMIT_NOFILE, &tight);
  test::RecordingView view;
  // The file goes first because the next call removes the folder that holds it. Both calls use the
  // overlong path, one for a file and one for a folder entry with its final slash.
  const bool bottom_file = ShellDeletePath(view, bottom + "/bottom.txt") == EntryOutcome::kDone;
  const bool bottom_folder = ShellDeletePath(view, bottom + "/") == EntryOutcome::kDone;
  const bool whole = ShellDeletePath(view, tree.Path("top")) == EntryOutcome::kDone;
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(bottom_file);
  EXPECT_TRUE(bottom_folder);
  EXPECT_TRUE(whole);
  EXPECT_FALSE(tree.Exists("top"));
  EXPECT_TRUE(view.file_errors.empty());
  // The deepest folder of "long" is already gone, so one level fewer is left to clear. "top" needs
  // no clearing, since it was removed whole.
  test::RemoveDeepChain(tree.Path("long"), kDepth - 1);
  ::rmdir(tree.Path("long").c_str());
}

TEST(ShellCopyFilePosix, AnExistingDestinationIsReplacedOnlyAfterAYes) {
  TempTree tree;
  tree.File("modele.txt", "new");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // The old content is written again on each pass, so the "yes" pass does not depend on what the
    // "no" pass left.
    tree.File("dest/modele.txt", "old");
    test::RecordingView view;
    view.overwrite_answers = {yes};
    const std::string dest = tree.Path("dest/modele.txt");
    // A refusal gives kKept, not kFailed, and reports no error: the user's choice is not a
    // failure.
    EXPECT_EQ(ShellCopyFile(view, tree.Path("modele.txt"), dest),
              yes ? EntryOutcome::kDone : EntryOutcome::kKept);
    EXPECT_EQ(view.overwrite_questions, std::vector<std::string>{dest});
    EXPECT_EQ(tree.Read("dest/modele.txt"), yes ? "new" : "old");
    EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("dest")));
    EXPECT_TRUE(view.file_errors.empty());
  }
}

// Since the destination can be written but its folder cannot, opening the file in place and
// truncating it would succeed and lose "old" if the copy then broke off. The expected failure
// shows that the new content needs an entry of its own in the folder first.
TEST(ShellCopyFilePosix, AFailedCopyNeverTruncatesTheDestinationNorLeavesAPart) {
  TempTree tree;
  tree.File("modele.txt", "new");
  tree.File("dest/modele.txt", "old");
  const std::string folder = tree.Path("dest");
  ::chmod(folder.c_str(), 0555);  // the file itself stays writable
  test::RecordingView view;
  view.overwrite_answers = {true};
  const std::string source = tree.Path("modele.txt"), dest = tree.Path("dest/modele.txt");
  EntryOutcome outcome;
  {
    PermissionsApply as_a_user;
    outcome = ShellCopyFile(view, source, dest);
  }
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(outcome, EntryOutcome::kFailed);
  EXPECT_EQ(tree.Read("dest/modele.txt"), "old");
  EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("dest")));
  EXPECT_EQ(view.file_errors,
            std::vector<std::string>{"Impossible de copier « " + source + " » vers « " + dest +
                                     " » : permission refusée"});
}

// The source carries the setuid bit on each pass, so a source of mode 04750 must give a copy of
// exactly 0750. The source is set back to 0644 at the end of a pass, or an ordinary user could not
// rewrite it after the 0444 one.
TEST(ShellCopyFilePosix, KeepsThePermissionBitsWithoutSpecialOnes) {
  TempTree tree;
  for (const mode_t mode : {0644u, 0750u, 0444u, 0700u}) {
    tree.File("modele.txt", "x");
    ::chmod(tree.Path("modele.txt").c_str(), mode | S_ISUID);
    test::RecordingView view;
    // The first pass also has to create the folder "out". From the second pass on the destination
    // exists, and the copy needs this yes to replace it.
    view.overwrite_answers = {true};
    ASSERT_EQ(ShellCopyFile(view, tree.Path("modele.txt"), tree.Path("out/modele.txt")),
              EntryOutcome::kDone);
    EXPECT_EQ(ModeOf(tree.Path("out/modele.txt")), mode);
    ::chmod(tree.Path("modele.txt").c_str(), 0644);
  }
}

TEST(ShellCopyFilePosix, ALinkIsCopiedAsALinkThatStillLeadsWhereTheSourceLeads) {
  TempTree tree;
  tree.File("real.txt", "content");
  tree.Folder("links");
  // Copied word for word to "out/deeper", this target would mean "out/real.txt", which does not
  // exist. The copy must therefore hold an absolute target, as checked below.
  fs::create_symlink("../real.txt", tree.FsPath("links/relative.lnk"));
  fs::create_symlink(tree.FsPath("real.txt"), tree.FsPath("links/absolute.lnk"));
  for (const char* name : {"relative.lnk", "absolute.lnk"}) {
    SCOPED_TRACE(name);
    test::RecordingView view;
    ASSERT_EQ(ShellCopyFile(view, tree.Path(std::string("links/") + name),
                            tree.Path(std::string("out/deeper/") + name)),
              EntryOutcome::kDone);
    const fs::path copy = tree.FsPath(std::string("out/deeper/") + name);
    ASSERT_TRUE(fs::is_symlink(copy));
    EXPECT_TRUE(fs::read_symlink(copy).is_absolute());
    EXPECT_TRUE(fs::equivalent(copy, tree.FsPath("real.txt")));
  }
}

TEST(ShellCopyFilePosix, ALinkThatLeadsNowhereIsNoSource) {
  TempTree tree;
  tree.Folder("site");
  fs::create_symlink(tree.FsPath("nowhere"), tree.FsPath("dangling.lnk"));
  test::RecordingView view;
  EXPECT_EQ(ShellCopyFile(view, tree.Path("dangling.lnk"), tree.Path("site/dangling.lnk")),
            EntryOutcome::kFailed);
  // is_symlink looks at the entry itself. A plain existence test would follow a copied dangling
  // link and miss it.
  EXPECT_FALSE(fs::is_symlink(tree.FsPath("site/dangling.lnk")));
  // The same link is now the chosen source of the batch commands. Both must refuse before they
  // touch an entry, with the message used when no file is chosen, hence two equal errors.
  view.source = tree.Path("dangling.lnk");
  search::FoundList found =
      test::ListOf(search::kFolderImage, {tree.Path("site") + "/"}, tree.Root());
  EXPECT_FALSE(CopyFilesExecute(view, found).started);
  EXPECT_FALSE(ReplaceFilesExecute(view, found).started);
  EXPECT_EQ(view.errors, (std::vector<std::string>(2, std::string(core::texts::kChooseFileFirst))));
  EXPECT_TRUE(fs::is_empty(tree.FsPath("site")));
}

// A pipe or a device passes for a source: the copy itself refuses it, saying why, and writes
// nothing.
TEST(ShellCopyFilePosix, APipeIsASourceThatTheCopyRefusesSayingWhy) {
  TempTree tree;
  tree.Folder("site");
  ASSERT_EQ(::mkfifo(tree.Path("tube").c_str(), 0644), 0);
  test::RecordingView view;
  // Opening a pipe for reading waits until something writes to it, so a copy that simply opened
  // its source would hang here instead of failing.
  EXPECT_EQ(ShellCopyFile(view, tree.Path("tube"), tree.Path("site/tube")), EntryOutcome::kFailed);
  EXPECT_EQ(view.file_errors, (std::vector<std::string>{core::texts::CannotCopy(
                                  tree.Path("tube"), tree.Path("site/tube"),
                                  core::FileErrorReason(platform::FileErrc::kNotARegularFile))}));
  EXPECT_TRUE(fs::is_empty(tree.FsPath("site")));
}

// The destination is the source under another name in three ways: a hard link, a folder link on
// the way, and a link in the file's own place. Comparing paths as text would miss all three.
TEST(ShellCopyFilePosix, TheSourceReachedThroughALinkIsTheSameFile) {
  TempTree tree;
  tree.File("dir/modele.txt", "content");
  tree.Folder("hard");
  fs::create_hard_link(tree.FsPath("dir/modele.txt"), tree.FsPath("hard/modele.txt"));
  fs::create_directory_symlink(tree.FsPath("dir"), tree.FsPath("via-link"));
  tree.Folder("other");
  fs::create_symlink(tree.FsPath("dir/modele.txt"), tree.FsPath("other/modele.txt"));
  for (const char* dest : {"hard/modele.txt", "via-link/modele.txt", "other/modele.txt"}) {
    SCOPED_TRACE(dest);
    test::RecordingView view;
    view.overwrite_answers = {true};
    EXPECT_EQ(ShellCopyFile(view, tree.Path("dir/modele.txt"), tree.Path(dest)),
              EntryOutcome::kFailed);
    EXPECT_EQ(tree.Read("dir/modele.txt"), "content");
    // A yes is ready, but the question must not come: the copy is refused before it, so no answer
    // can make the file overwrite itself.
    EXPECT_TRUE(view.overwrite_questions.empty());
    EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::CopyOntoItself(
                                    tree.Path("dir/modele.txt"), tree.Path(dest))});
  }
}

// Of the five listed entries, "a/old.txt" and "b/old.txt" are replaced and take the source's name.
// The other three already lead to the source's content and stay as they are, under their own
// names.
TEST(BatchCommandsPosix, ReplaceLeavesTheSourceThroughAHardLinkOrALinkAndReplacesTheRest) {
  TempTree tree;
  tree.File("source/modele.txt", "new");
  tree.File("a/old.txt", "old");
  fs::create_directories(tree.FsPath("hard"));
  fs::create_hard_link(tree.FsPath("source/modele.txt"), tree.FsPath("hard/copy.txt"));
  fs::create_symlink(tree.FsPath("source/modele.txt"), tree.FsPath("a/link.txt"));
  fs::create_directory_symlink(tree.FsPath("source"), tree.FsPath("via-link"));
  tree.File("b/old.txt", "old");
  test::RecordingView view;
  view.source = tree.Path("source/modele.txt");
  const search::FoundList found =
      test::ListOf(search::kFileImage,
                   {tree.Path("a/old.txt"), tree.Path("hard/copy.txt"), tree.Path("a/link.txt"),
                    tree.Path("via-link/modele.txt"), tree.Path("b/old.txt")},
                   tree.Root());
  view.overwrite_answers = {true};  // a/modele.txt exists once a/old.txt is replaced
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  EXPECT_EQ(tree.Read("source/modele.txt"), "new");
  EXPECT_EQ(tree.Read("hard/copy.txt"), "new");
  EXPECT_FALSE(tree.Exists("hard/modele.txt"));
  EXPECT_TRUE(fs::is_symlink(tree.FsPath("a/link.txt")));
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
  EXPECT_FALSE(tree.Exists("a/old.txt"));
  EXPECT_EQ(tree.Read("b/modele.txt"), "new");
  EXPECT_FALSE(tree.Exists("b/old.txt"));
  // The three entries left alone count as replaced, so the total is 5 and not 2.
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(5));
  EXPECT_TRUE(view.file_errors.empty());
}

// The two files in "locked" cover both ways to replace: "modele.txt" already has the source's
// name, while "other.txt" would give way to a new name. Neither may lose its old content, and
// "open" is still handled after the two failures.
TEST(BatchCommandsPosix, ReplaceIntoAFolderWithoutWritePermissionKeepsTheListedFile) {
  TempTree tree;
  tree.File("source/modele.txt", "new");
  tree.File("locked/modele.txt", "old");
  tree.File("locked/other.txt", "old");
  tree.File("open/modele.txt", "old");
  ::chmod(tree.Path("locked").c_str(), 0555);
  test::RecordingView view;
  view.source = tree.Path("source/modele.txt");
  const search::FoundList found = test::ListOf(
      search::kFileImage,
      {tree.Path("locked/modele.txt"), tree.Path("locked/other.txt"), tree.Path("open/modele.txt")},
      tree.Root());
  view.overwrite_answers = {true};
  {
    PermissionsApply as_a_user;
    const CommandOutcome outcome = ReplaceFilesExecute(view, found);
    EXPECT_EQ(outcome.failed, 2u);
    EXPECT_EQ(outcome.done, 1u);
  }
  ::chmod(tree.Path("locked").c_str(), 0755);
  EXPECT_EQ(tree.Read("locked/modele.txt"), "old");
  EXPECT_EQ(tree.Read("locked/other.txt"), "old");
  EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("locked")));
  EXPECT_EQ(tree.Read("open/modele.txt"), "new");
  ASSERT_EQ(view.file_errors.size(), 2u);
  // Only the folder and the reason are checked, so the test accepts whichever message each of the
  // two cases uses.
  for (const std::string& message : view.file_errors) {
    EXPECT_NE(message.find(tree.Path("locked") + "/"), std::string::npos) << message;
    EXPECT_NE(message.find(" : permission refusée"), std::string::npos) << message;
  }
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(1));
}

// A link chosen as the source is handed out as a link, not as the content behind it. Its target is
// absolute here, so it can be kept unchanged in every folder.
TEST(BatchCommandsPosix, CopyDistributesALinkSourceAsTheLinkItself) {
  TempTree tree;
  tree.File("models/real.txt", "content");
  fs::create_symlink(tree.FsPath("models/real.txt"), tree.FsPath("models/raccourci"));
  tree.Folder("a");
  tree.Folder("b");
  test::RecordingView view;
  view.source = tree.Path("models/raccourci");
  const search::FoundList found =
      test::ListOf(search::kFolderImage, {tree.Path("a") + "/", tree.Path("b") + "/"}, tree.Root());
  EXPECT_TRUE(CopyFilesExecute(view, found).AllDone());
  for (const char* copy : {"a/raccourci", "b/raccourci"}) {
    // This must stop the test on failure, because read_symlink throws when the entry is not a
    // link.
    ASSERT_TRUE(fs::is_symlink(tree.FsPath(copy))) << copy;
    EXPECT_EQ(fs::read_symlink(tree.FsPath(copy)), tree.FsPath("models/real.txt"));
  }
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(2));
}

}  // namespace
}  // namespace oxl::fileops
