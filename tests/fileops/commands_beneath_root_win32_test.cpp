// On Windows too, a command acts only beneath the folder the search walked: a folder of the tree
// swapped for a folder link (a reparse point; under Wine a Unix link) since the search is
// followed only when it leads inside the tree.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/dry_run.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/entry_folder.h"
#include "platform/fileops/file_error.h"
#include "platform/fileops/file_ops.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "support/wide_tree_win32.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Wine's shell, handed a folder that holds a link, may act relative to the current folder: should
// a link ever reach it, it can only act inside the test's own tree.
class CurrentFolderIn {
 public:
  explicit CurrentFolderIn(const TempTree& tree) {
    ::GetCurrentDirectoryW(MAX_PATH, previous_);
    ::SetCurrentDirectoryW(tree.FsPath("").c_str());
  }
  ~CurrentFolderIn() { ::SetCurrentDirectoryW(previous_); }
  CurrentFolderIn(const CurrentFolderIn&) = delete;
  CurrentFolderIn& operator=(const CurrentFolderIn&) = delete;

 private:
  wchar_t previous_[MAX_PATH] = {};
};

// The tree as the search saw it: classe\consignes.odt. Then classe is moved aside and a folder
// link takes its name, leading to `target` (which holds a consignes.odt of its own).
class SwappedForALink : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("classe/consignes.odt", "liste");
    found = test::ListOf(search::kFileImage, {tree.Path("classe/consignes.odt")}, tree.Root());
    fs::rename(tree.FsPath("classe"), tree.FsPath("ancienne"));
  }
  void TearDown() override { test::RemoveFolderLink(tree.Path("classe")); }

  void LinkTo(const std::string& target) {
    if (!test::MakeFolderLink(tree.Path("classe"), target))
      GTEST_SKIP() << "no folder link can be made here";
  }

  std::string OutsideText(const std::string& path) const {
    return core::texts::CannotDelete(path, core::FileErrorReason(platform::FileErrc::kOutsideTree));
  }

  TempTree tree;
  TempTree elsewhere;
  search::FoundList found;
  test::RecordingView view;
};

TEST_F(SwappedForALink, DeleteLeavesWhatALinkLeadingOutOfTheTreeReaches) {
  elsewhere.File("consignes.odt", "ailleurs");
  LinkTo(elsewhere.Root());
  if (IsSkipped())
    return;
  const CommandOutcome outcome = DeleteFilesExecute(view, found);
  EXPECT_EQ(outcome.failed, 1u);
  EXPECT_EQ(elsewhere.Read("consignes.odt"), "ailleurs");
  EXPECT_EQ(view.file_errors,
            std::vector<std::string>{OutsideText(tree.Path("classe/consignes.odt"))});
}

TEST_F(SwappedForALink, ReplaceWritesNothingWhereALinkLeadingOutOfTheTreeReaches) {
  elsewhere.File("consignes.odt", "ailleurs");
  tree.File("modele/consignes.odt", "nouveau");
  LinkTo(elsewhere.Root());
  if (IsSkipped())
    return;
  view.source = tree.Path("modele/consignes.odt");
  EXPECT_EQ(ReplaceFilesExecute(view, found).failed, 1u);
  EXPECT_EQ(elsewhere.Names(""), std::vector<std::string>{"consignes.odt"});
  EXPECT_EQ(elsewhere.Read("consignes.odt"), "ailleurs");
  ASSERT_EQ(view.file_errors.size(), 1u);
  EXPECT_NE(view.file_errors.front().find(core::FileErrorReason(platform::FileErrc::kOutsideTree)),
            std::string::npos)
      << view.file_errors.front();
}

TEST_F(SwappedForALink, DeleteFollowsALinkThatLeadsInsideTheTree) {
  tree.File("autre/consignes.odt", "dedans");
  LinkTo(tree.Path("autre"));
  if (IsSkipped())
    return;
  EXPECT_TRUE(DeleteFilesExecute(view, found).AllDone());
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  EXPECT_FALSE(tree.Exists("autre/consignes.odt"));
  EXPECT_TRUE(tree.Exists("ancienne/consignes.odt"));
}

// A listed folder holding a folder link: the folder goes, the link as itself; what it leads to
// stays. A link that cannot be removed is named as a link, never as a folder left not empty.
TEST(DeleteAFolderHoldingALink, WhatTheLinkLeadsToIsKept) {
  TempTree tree;
  TempTree elsewhere;
  const CurrentFolderIn inside(tree);
  tree.File("dossier/notes.txt");
  elsewhere.File("garde.txt", "garde");
  if (!test::MakeFolderLink(tree.Path("dossier/lien"), elsewhere.Root()))
    GTEST_SKIP() << "no folder link can be made here";
  test::RecordingView view;
  const CommandOutcome outcome = DeleteFilesExecute(
      view, test::ListOf(search::kFolderImage, {tree.Path("dossier") + "\\"}, tree.Root()));
  EXPECT_EQ(outcome.failed, view.file_errors.empty() ? 0u : 1u);
  EXPECT_EQ(elsewhere.Read("garde.txt"), "garde");
  const std::string dir_not_empty =
      core::FileErrorReason({ERROR_DIR_NOT_EMPTY, std::system_category()});
  for (const std::string& error : view.file_errors) {
    EXPECT_EQ(error.find(dir_not_empty), std::string::npos) << error;
    EXPECT_NE(error.find(tree.Path("dossier\\lien")), std::string::npos) << error;
  }
  if (!view.file_errors.empty())
    test::RemoveFolderLink(tree.Path("dossier\\lien"));
}

// The search's root renamed and another folder put under its name while Delete runs: Windows acts
// on paths, so without a check the rest of the Delete would go into the other folder.
TEST(DeleteOnAMovingRoot, StopsOnceTheRootIsReplacedAndTouchesNothingInTheNewFolder) {
  TempTree tree;
  constexpr int kFiles = 60;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(i).append(".txt");
    tree.File("racine/" + name, "ancien");
    tree.File("remplacante/" + name, "autre");
    paths.push_back(tree.Path("racine/" + name));
  }
  test::RecordingView view;
  // The command has taken the root's identity and shows its progress for the first time: the
  // swap comes before its first entry, whatever the speed of the machine.
  bool swapped = false;
  view.on_command_progress = [&] {
    if (swapped)
      return;
    fs::rename(tree.FsPath("racine"), tree.FsPath("ancienne"));
    fs::rename(tree.FsPath("remplacante"), tree.FsPath("racine"));
    swapped = true;
  };
  const std::string root = tree.Path("racine") + "\\";
  const CommandOutcome outcome =
      DeleteFilesExecute(view, test::ListOf(search::kFileImage, paths, root));
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.done, 0u);
  ASSERT_TRUE(swapped);
  EXPECT_EQ(tree.Names("racine").size(), static_cast<std::size_t>(kFiles))
      << "files deleted in the folder that took the root's place";
  ASSERT_EQ(view.file_errors.size(), 1u);
  EXPECT_EQ(
      view.file_errors.front(),
      core::texts::StoppedFolderMoved(root, core::FileErrorReason(platform::FileErrc::kRootMoved)));
}

// A folder link at the copy's name is, for Windows, the folder it leads to: the copy refuses it,
// its dry run names nothing there, and what it leads to is kept.
TEST(CopyOntoAFolderLink, IsRefusedByTheCopyAndItsDryRunAndWhatItLeadsToIsKept) {
  TempTree tree;
  TempTree elsewhere;
  const CurrentFolderIn inside(tree);
  tree.File("source/modele.txt", "modele");
  tree.Folder("site");
  elsewhere.File("garde.txt", "garde");
  if (!test::MakeFolderLink(tree.Path("site/modele.txt"), elsewhere.Root()))
    GTEST_SKIP() << "no folder link can be made here";
  EXPECT_TRUE(
      PlanCopy(tree.Path("source/modele.txt"), tree.Path("site") + "\\", ExistingFiles::kOverwrite)
          .empty());
  test::RecordingView view;
  view.overwrite_answers = {true};
  EXPECT_EQ(ShellCopyFile(view, tree.Path("source/modele.txt"), tree.Path("site/modele.txt")),
            EntryOutcome::kFailed);
  EXPECT_EQ(view.file_errors.size(), 1u);
  EXPECT_EQ(elsewhere.Names(""), std::vector<std::string>{"garde.txt"});
  EXPECT_EQ(elsewhere.Read("garde.txt"), "garde");
  test::RemoveFolderLink(tree.Path("site/modele.txt"));
}

// Windows acts on paths: a folder moved away while a command works in it, and another put under
// its name, is never changed through the path in its place.
TEST(EntryFolderWin32, AStepInAFolderMovedAndReplacedMeanwhileChangesNothing) {
  test::TempTree tree;
  tree.File("a/x.txt", "walked");
  const platform::TreeScope scope(tree.Root());
  const platform::EntryFolder folder(scope, tree.Path("a/x.txt"));
  ASSERT_FALSE(folder.error());
  ASSERT_FALSE(platform::RenameEntry(tree.Path("a"), tree.Path("a-moved"), false));
  tree.File("a/x.txt", "other");
  EXPECT_EQ(folder.RemoveFile("x.txt"), platform::FileErrc::kFolderMoved);
  EXPECT_EQ(folder.Rename("x.txt", "y.txt", false), platform::FileErrc::kFolderMoved);
  EXPECT_EQ(tree.Read("a/x.txt"), "other");
  EXPECT_EQ(tree.Read("a-moved/x.txt"), "walked");
}

}  // namespace
}  // namespace oxl::fileops
