// Copy, Delete and Replace stay inside the tree the search walked: a folder of a listed path
// swapped for a link since the search cannot lead them outside, a mount point inside a removed
// folder is kept, and paths longer than the system takes at once are worked on all the same.
#include <sys/mount.h>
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
#include "platform/fileops/file_ops.h"
#include "search/search_command.h"
#include "support/deep_chain_posix.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::ListOf;
using test::TempTree;

// The whole text a refused delete must report for the path, so the tests below can compare it by
// equality.
std::string OutsideTree(const std::string& path) {
  return core::texts::CannotDelete(path, core::FileErrorReason(platform::FileErrc::kOutsideTree));
}

// The search ran over "root"; then its folder "a" became a link that leads out of the tree.
class SwappedFolder : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    tree.File("root/a/b/notes.txt", "inside");
    tree.File("outside/b/notes.txt", "outside");
    tree.File("modele.txt", "new");
    view.source = tree.Path("modele.txt");
    root = tree.Path("root") + "/";
    // The searched folder is renamed, not deleted: this frees its name for the link and leaves its
    // file under a.moved, where the test can see that it was not touched.
    fs::rename(tree.FsPath("root/a"), tree.FsPath("root/a.moved"));
    const bool absolute = GetParam();
    // A relative link target is resolved from the folder holding the link, so "../outside" starts
    // at root and reaches the same folder as the absolute form.
    fs::create_directory_symlink(absolute ? tree.FsPath("outside") : fs::path("../outside"),
                                 tree.FsPath("root/a"));
  }

  TempTree tree;
  test::RecordingView view;
  std::string root;
};

// Both trees hold b/notes.txt, so the listed path still leads to a real file through the link: a
// command that merely followed the path would find something to delete or replace. Each of the
// four calls must count its single entry as failed.
TEST_P(SwappedFolder, NoCommandActsOutsideTheTree) {
  const std::string file = root + "a/b/notes.txt";
  search::FoundList files = ListOf(search::kFileImage, {file}, root);
  EXPECT_EQ(DeleteFilesExecute(view, files).failed, 1u);
  EXPECT_EQ(ReplaceFilesExecute(view, files).failed, 1u);
  search::FoundList folders = ListOf(search::kFolderImage, {root + "a/b/"}, root);
  EXPECT_EQ(CopyFilesExecute(view, folders).failed, 1u);
  EXPECT_EQ(DeleteFilesExecute(view, folders).failed, 1u);

  EXPECT_EQ(tree.Read("outside/b/notes.txt"), "outside");
  // Copy and Replace would both have written this name there, the source's name inside the listed
  // folder.
  EXPECT_FALSE(tree.Exists("outside/b/modele.txt"));
  EXPECT_FALSE(test::HasTemporaryFiles(tree.FsPath("outside/b")));
  EXPECT_EQ(tree.Read("root/a.moved/b/notes.txt"), "inside");
  // The errors come in the order of the calls above: delete file, replace file, copy, delete
  // folder. The assertion stops the test before an index could run past the end.
  ASSERT_EQ(view.file_errors.size(), 4u);
  EXPECT_EQ(view.file_errors[0], OutsideTree(file));
  EXPECT_EQ(
      view.file_errors[1],
      core::texts::CannotReplace(file, core::FileErrorReason(platform::FileErrc::kOutsideTree)));
  EXPECT_NE(view.file_errors[2].find(root + "a/b/modele.txt"), std::string::npos);
  EXPECT_EQ(view.file_errors[3], OutsideTree(root + "a/b/"));
}

INSTANTIATE_TEST_SUITE_P(Links, SwappedFolder, ::testing::Bool(), [](const auto& link) {
  return std::string(link.param ? "Absolute" : "Relative");
});

// The list comes from a real search here, and the root is swapped only afterwards. The listed path
// reads the same before and after, and leads to a file both times, so the path text alone cannot
// tell the two roots apart.
TEST(CommandsInTree, ARootReplacedSinceTheSearchIsNotTheTreeToActOn) {
  for (const bool by_a_link : {true, false}) {
    SCOPED_TRACE(by_a_link ? "a link" : "another folder");
    TempTree tree;
    tree.File("root/b/notes.txt", "searched");
    tree.File("elsewhere/b/notes.txt", "elsewhere");
    test::RecordingView view;
    view.root = tree.Path("root") + "/";
    view.filter = "notes.txt";
    search::FoundList found;
    search::SearchExecute(view, found);
    // Checked with an assertion because Path(0) is read below.
    ASSERT_EQ(found.Count(), 1u);
    fs::rename(tree.FsPath("root"), tree.FsPath("root.searched"));
    if (by_a_link)
      fs::create_directory_symlink(tree.FsPath("elsewhere"), tree.FsPath("root"));
    else
      fs::rename(tree.FsPath("elsewhere"), tree.FsPath("root"));
    EXPECT_EQ(DeleteFilesExecute(view, found).failed, 1u);
    // When the other folder was renamed to root its file moved with it; when root is a link the
    // file stayed under elsewhere. Either way it must keep its own text.
    EXPECT_EQ(tree.Read(by_a_link ? "elsewhere/b/notes.txt" : "root/b/notes.txt"), "elsewhere");
    EXPECT_EQ(view.file_errors, std::vector<std::string>{OutsideTree(std::string(found.Path(0)))});
  }
}

// The counterpart of the refusals above: one link is relative, the other absolute, and both end
// inside root. The entries are listed through the links and the results are read under root/real.
TEST(CommandsInTree, LinksThatStayInsideTheTreeAreFollowed) {
  TempTree tree;
  tree.File("root/real/b/notes.txt");
  tree.File("root/real/c/notes.txt");
  tree.File("modele.txt", "new");
  fs::create_directory_symlink("real", tree.FsPath("root/relative"));
  fs::create_directory_symlink(tree.FsPath("root/real"), tree.FsPath("root/absolute"));
  const std::string root = tree.Path("root") + "/";
  test::RecordingView view;
  view.source = tree.Path("modele.txt");
  search::FoundList folders =
      ListOf(search::kFolderImage, {root + "relative/b/", root + "absolute/c/"}, root);
  EXPECT_TRUE(CopyFilesExecute(view, folders).AllDone());
  search::FoundList files = ListOf(
      search::kFileImage, {root + "relative/b/notes.txt", root + "absolute/c/notes.txt"}, root);
  EXPECT_TRUE(DeleteFilesExecute(view, files).AllDone());
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  EXPECT_EQ(tree.Read("root/real/b/modele.txt"), "new");
  EXPECT_EQ(tree.Read("root/real/c/modele.txt"), "new");
  EXPECT_FALSE(tree.Exists("root/real/b/notes.txt"));
  EXPECT_FALSE(tree.Exists("root/real/c/notes.txt"));
}

TEST(CommandsInTree, CopyAndReplaceWorkOnPathsLongerThanTheSystemTakes) {
  TempTree tree;
  constexpr int kDepth = 2500;  // about 5000 characters of path
  tree.Folder("long");
  tree.File("modele.txt", "new");
  ASSERT_TRUE(test::MakeDeepChain(tree.Path("long"), kDepth));
  std::string bottom = tree.Path("long");
  for (int i = 0; i < kDepth; ++i)
    bottom += "/d";
  // Guards the test itself: 2500 times "/d" adds 5000 characters, and the test would prove nothing
  // if the path still fitted in PATH_MAX.
  ASSERT_GT(bottom.size(), static_cast<std::size_t>(PATH_MAX));
  const std::string root = tree.Path("long") + "/";
  test::RecordingView view;
  view.source = tree.Path("modele.txt");
  search::FoundList folders = ListOf(search::kFolderImage, {bottom + "/"}, root);
  EXPECT_TRUE(CopyFilesExecute(view, folders).AllDone());
  EXPECT_TRUE(platform::EntryExists(bottom + "/modele.txt"));
  search::FoundList files = ListOf(search::kFileImage, {bottom + "/bottom.txt"}, root);
  view.overwrite_answers = {true};  // the copy made just before
  // Replace writes the source under its own name beside the listed file, then the listed file
  // goes. As modele.txt is already there from the copy, one overwrite question is expected.
  EXPECT_TRUE(ReplaceFilesExecute(view, files).AllDone());
  EXPECT_FALSE(platform::EntryExists(bottom + "/bottom.txt"));
  EXPECT_TRUE(platform::EntryExists(bottom + "/modele.txt"));
  EXPECT_EQ(view.overwrite_questions, std::vector<std::string>{bottom + "/modele.txt"});
  EXPECT_EQ(view.file_errors, std::vector<std::string>{});
  // The chain's clean-up expects the file it was made with at the bottom.
  ASSERT_EQ(platform::RenameEntry(bottom + "/modele.txt", bottom + "/bottom.txt", false),
            std::error_code());
  test::RemoveDeepChain(tree.Path("long"), kDepth);
}

// A folder of the tree with another file system mounted on it, for as long as the test runs.
class MountedFolder {
 public:
  // A failed mount is recorded, not reported as a test failure, because mounting needs rights the
  // test may not have; the caller looks at mounted() and skips.
  explicit MountedFolder(const std::string& path, const char* size = "size=1m") : path_(path) {
    mounted_ = ::mount("oxl-test", path.c_str(), "tmpfs", 0, size) == 0;
    // errno is kept at once, since later library calls may change it before why() is asked.
    error_ = mounted_ ? 0 : errno;
  }
  // MNT_DETACH takes the mount out of the tree even if something still has it open.
  ~MountedFolder() {
    if (mounted_)
      ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string why() const { return std::strerror(error_); }

 private:
  std::string path_;
  bool mounted_ = false;
  int error_ = 0;
};

TEST(CommandsInTree, ARemovedFolderNeverEmptiesAFileSystemMountedInside) {
  TempTree tree;
  tree.File("root/site/own.txt");
  tree.Folder("root/site/disk");
  // Declared after the tree, so destroyed before it: the file system is unmounted before the tree
  // goes.
  MountedFolder disk(tree.Path("root/site/disk"));
  if (!disk.mounted())
    GTEST_SKIP() << "no file system can be mounted here: " << disk.why();
  // Written after the mount, so that it lies on the mounted file system and not in the folder
  // hidden beneath.
  tree.File("root/site/disk/precious.txt", "keep");
  const std::string root = tree.Path("root") + "/";
  test::RecordingView view;
  search::FoundList folders = ListOf(search::kFolderImage, {root + "site/"}, root);
  EXPECT_EQ(DeleteFilesExecute(view, folders).failed, 1u);
  EXPECT_EQ(tree.Read("root/site/disk/precious.txt"), "keep");
  // The entry counts as failed, yet the rest of the folder was removed: the mount point alone
  // holds the deletion back.
  EXPECT_FALSE(tree.Exists("root/site/own.txt"));
  EXPECT_EQ(view.file_errors,
            std::vector<std::string>{core::texts::MountPointKept(tree.Path("root/site/disk"))});
  // The mount point itself, listed as a folder entry, is not emptied either.
  EXPECT_EQ(
      DeleteFilesExecute(view, ListOf(search::kFolderImage, {root + "site/disk/"}, root)).failed,
      1u);
  EXPECT_EQ(tree.Read("root/site/disk/precious.txt"), "keep");
}

// A folder bound a second time inside the tree (a bind mount) is one folder under two paths: its
// two entries are never in flight together, so each copy finds the other's file there and
// overwrites it, as one entry after the other would.
TEST(CommandsInTree, AFolderReachedByTwoPathsIsOnePlace) {
  TempTree tree;
  tree.Folder("root/cible1");
  tree.Folder("root/cible2");
  tree.File("modele.txt", "new");
  if (::mount(tree.Path("root/cible1").c_str(), tree.Path("root/cible2").c_str(), nullptr, MS_BIND,
              nullptr) != 0) {
    GTEST_SKIP() << "no folder can be bound here: " << std::strerror(errno);
  }
  // Undoes the binding on each way out of the test, a failed assertion included, and before the
  // tree declared above is destroyed.
  struct Unbind {
    std::string path;
    ~Unbind() { ::umount2(path.c_str(), MNT_DETACH); }
  } unbind{tree.Path("root/cible2")};
  // Whether two entries overlap depends on timing, so one run could pass by luck; the test repeats
  // it.
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    // Each run starts with the folder empty. On the first there is nothing to remove, which
    // std::filesystem::remove reports by returning false, without throwing.
    std::filesystem::remove(tree.FsPath("root/cible1/modele.txt"));
    test::RecordingView view;
    view.root = tree.Path("root");
    // Part of both folder names, so the search lists the one folder under its two paths.
    view.filter = "cible";
    view.source = tree.Path("modele.txt");
    view.overwrite_answers = {true, true};
    search::FoundList found;
    search::SearchExecute(view, found);
    ASSERT_EQ(found.Count(), 2u);
    EXPECT_EQ(CopyFilesExecute(view, found).failed, 0u);
    EXPECT_EQ(view.file_errors, std::vector<std::string>{});
    EXPECT_EQ(tree.Read("root/cible1/modele.txt"), "new");
  }
}

// The 1 MiB source (1048576 bytes) cannot fit in 256 KiB (262144 bytes), so both commands run out
// of space while writing. The source bears the listed file's name, so a Replace that wrote
// straight into it would lose "old".
TEST(CommandsInTree, AFullDiskLeavesTheListedFileAsItWasAndNoPartOfTheCopy) {
  TempTree tree;
  tree.Folder("root/small");
  MountedFolder disk(tree.Path("root/small"), "size=256k");
  if (!disk.mounted())
    GTEST_SKIP() << "no file system can be mounted here: " << disk.why();
  tree.File("root/small/notes.txt", "old");
  tree.Folder("root/small/empty");
  tree.File("notes.txt", std::string(1 << 20, 'x'));  // four times what the disk holds
  const std::string root = tree.Path("root") + "/";
  test::RecordingView view;
  view.source = tree.Path("notes.txt");
  EXPECT_EQ(ReplaceFilesExecute(view, ListOf(search::kFileImage, {root + "small/notes.txt"}, root))
                .failed,
            1u);
  EXPECT_EQ(
      CopyFilesExecute(view, ListOf(search::kFolderImage, {root + "small/empty/"}, root)).failed,
      1u);
  EXPECT_EQ(tree.Read("root/small/notes.txt"), "old");
  // The exact list of names also shows that no unfinished copy was left beside the file.
  EXPECT_EQ(tree.Names("root/small"), (std::vector<std::string>{"empty", "notes.txt"}));
  EXPECT_TRUE(tree.Names("root/small/empty").empty());
  // Built from ENOSPC, so the test checks that the user is told the disk is full, and not just
  // that something failed.
  const std::string full = core::FileErrorReason(platform::ErrnoError(ENOSPC));
  ASSERT_EQ(view.file_errors.size(), 2u);
  EXPECT_EQ(view.file_errors[0], core::texts::CannotReplace(root + "small/notes.txt", full));
  EXPECT_NE(view.file_errors[1].find(full), std::string::npos);
}

}  // namespace
}  // namespace oxl::fileops
