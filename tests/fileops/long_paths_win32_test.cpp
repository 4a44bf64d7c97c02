// Copy, Replace and Delete over trees whose paths pass MAX_PATH, on the real Windows API: what
// the shell cannot take is done through the file API, with the same outcome and the same
// reports. Everything is made and checked through the wide API (support/wide_tree_win32.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/fileops/shell_reach_win32.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "support/wide_tree_win32.h"

namespace oxl::fileops {
namespace {

using test::ExistsWide;
using test::ReadFileWide;
using test::WriteFileWide;

// The longest path the shell is handed (platform/fileops/shell_reach_win32.h); beyond it, the file
// API.
using platform::kShellPathLimit;

// Its length as the system counts it: in UTF-16 units. The tree's names are ASCII.
std::size_t Length(const std::string& path) {
  return platform::ExcludeTrailingPathDelimiter(path).size();
}

// A chain of folders below the temporary tree, each name 48 characters long, deep enough that
// a file in its last folder has a path of more than 600 characters; a source file beside it.
class LongPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    top = tree.Root() + "chaine";
    std::string folder = top;
    while (Length(folder) + 1 + std::string("modele.txt").size() <= 600) {
      std::string name = "niveau-" + std::to_string(folders.size() + 1) + "-";
      name.resize(48, 'x');
      folder += platform::PathDelim() + name;
      folders.push_back(folder + platform::PathDelim());
    }
    ASSERT_TRUE(test::MakeFoldersWide(folder));
    tree.File("modele.txt", "new");
    source = tree.Path("modele.txt");
  }
  void TearDown() override { test::RemoveTreeWide(top); }

  // The copy of the source in each folder of the chain.
  std::vector<std::string> Copies() const {
    std::vector<std::string> copies;
    for (const std::string& folder : folders)
      copies.push_back(folder + "modele.txt");
    return copies;
  }

  test::TempTree tree;
  std::string top;                   // the chain's first folder, a short path
  std::vector<std::string> folders;  // every folder below it, as folder entries
  std::string source;
  test::RecordingView view;
};

TEST_F(LongPaths, TheChainMixesPathsTheShellTakesWithPathsBeyondItsLimit) {
  ASSERT_LE(Length(folders.front()), kShellPathLimit);
  ASSERT_GT(Length(folders.back()), kShellPathLimit);
  EXPECT_GT(Length(Copies().back()), 600u);
}

TEST_F(LongPaths, CopyReplaceAndDeleteHandleEveryEntryOfTheChain) {
  view.source = source;
  const std::vector<std::string> copies = Copies();

  EXPECT_TRUE(
      CopyFilesExecute(view, test::ListOf(search::kFolderImage, folders, tree.Root())).AllDone());
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(folders.size()));
  for (const std::string& copy : copies)
    EXPECT_EQ(ReadFileWide(copy), "new") << Length(copy) << " characters: " << copy;

  tree.File("source/modele.txt", "v2");
  view.source = tree.Path("source/modele.txt");
  EXPECT_TRUE(
      ReplaceFilesExecute(view, test::ListOf(search::kFileImage, copies, tree.Root())).AllDone());
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(copies.size()));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(copies[i]);
    EXPECT_EQ(ReadFileWide(copies[i]), "v2");
    // Nothing beside the copy and the next folder: no temporary file stayed behind.
    EXPECT_EQ(test::NamesWide(folders[i]).size(), i + 1 < folders.size() ? 2u : 1u);
  }

  EXPECT_TRUE(
      DeleteFilesExecute(view, test::ListOf(search::kFileImage, copies, tree.Root())).AllDone());
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(copies.size()));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    EXPECT_FALSE(ExistsWide(copies[i])) << copies[i];
    EXPECT_TRUE(ExistsWide(folders[i])) << folders[i];
  }
  EXPECT_TRUE(view.overwrite_questions.empty());
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
}

TEST_F(LongPaths, FileQuestionsAndFolderCreationReachBeyondTheLimit) {
  const std::string deep = folders.back();
  EXPECT_TRUE(platform::DirectoryExists(deep));
  EXPECT_FALSE(platform::FileExists(deep));
  ASSERT_TRUE(WriteFileWide(deep + "fichier.txt", "x"));
  EXPECT_TRUE(platform::FileExists(deep + "fichier.txt"));
  EXPECT_FALSE(platform::DirectoryExists(deep + "fichier.txt"));
  // A missing chain below the deepest folder is made whole, and a copy goes into it.
  const std::string chain = deep + "a" + platform::PathDelim() + "b" + platform::PathDelim() + "c";
  EXPECT_EQ(platform::CreateFolderChain(chain), platform::FileError());
  EXPECT_TRUE(platform::DirectoryExists(chain));
  const std::string dest = deep + "nouveau" + platform::PathDelim() + "modele.txt";
  EXPECT_EQ(ShellCopyFile(view, source, dest), EntryOutcome::kDone);
  EXPECT_EQ(ReadFileWide(dest), "new");
}

TEST_F(LongPaths, ReplaceUnderTheSourcesOtherNameBeyondTheLimit) {
  const std::vector<std::string> copies = Copies();
  const std::vector<std::string> listed = {copies.front(), copies.back()};
  for (const std::string& file : listed)
    ASSERT_TRUE(WriteFileWide(file, "old"));
  tree.File("source/autre.txt", "other");
  view.source = tree.Path("source/autre.txt");
  EXPECT_TRUE(
      ReplaceFilesExecute(view, test::ListOf(search::kFileImage, listed, tree.Root())).AllDone());
  for (const std::string& folder : {folders.front(), folders.back()}) {
    SCOPED_TRACE(folder);
    EXPECT_FALSE(ExistsWide(folder + "modele.txt"));
    EXPECT_EQ(ReadFileWide(folder + "autre.txt"), "other");
  }
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
}

TEST_F(LongPaths, DeleteRemovesFolderTreesBeyondTheLimitAndShortOnesHoldingLongPaths) {
  // A read-only file deep inside goes with its tree, as the shell's delete takes it.
  const std::string read_only = folders[folders.size() - 2] + "lecture-seule.txt";
  ASSERT_TRUE(WriteFileWide(read_only, "x"));
  ASSERT_TRUE(
      ::SetFileAttributesW(platform::SystemPath(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(WriteFileWide(folders.back() + "fichier.txt", "x"));
  ASSERT_TRUE(WriteFileWide(tree.Root() + "court" + platform::PathDelim() + "fichier.txt", "x"));
  // The deepest folder (its own path beyond the limit), a short folder, and the chain's top,
  // whose path the shell could take but not the paths inside it.
  const std::string short_folder = tree.Root() + "court" + platform::PathDelim();
  EXPECT_TRUE(DeleteFilesExecute(
                  view, test::ListOf(search::kFolderImage,
                                     {folders.back(), short_folder, top + platform::PathDelim()},
                                     tree.Root()))
                  .AllDone());
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(3));
  EXPECT_FALSE(ExistsWide(folders.back()));
  EXPECT_FALSE(ExistsWide(short_folder));
  EXPECT_FALSE(ExistsWide(top));
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
}

TEST_F(LongPaths, ACopyOntoAFileBeyondTheLimitAsksTheProgramsQuestion) {
  const std::string dest = Copies().back();
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    ASSERT_TRUE(WriteFileWide(dest, "old"));
    test::RecordingView asked;
    asked.overwrite_answers = {yes};
    const EntryOutcome outcome = ShellCopyFile(asked, source, dest);
    EXPECT_EQ(asked.overwrite_questions, std::vector<std::string>{dest});
    EXPECT_EQ(ReadFileWide(dest), yes ? "new" : "old");
    EXPECT_EQ(outcome, yes ? EntryOutcome::kDone : EntryOutcome::kKept);
    EXPECT_TRUE(asked.file_errors.empty());
  }
}

TEST_F(LongPaths, FailuresBeyondTheLimitAreReportedWithTheProgramsTexts) {
  // A file that another program holds open without sharing stays; the rest of its tree goes,
  // and the folders that keep it are not reported again.
  const std::string held = folders.back() + "verrou.txt";
  ASSERT_TRUE(WriteFileWide(held, "x"));
  ASSERT_TRUE(WriteFileWide(folders.back() + "libre.txt", "x"));
  ASSERT_TRUE(WriteFileWide(folders[2] + "libre.txt", "x"));
  const HANDLE handle = ::CreateFileW(platform::SystemPath(held).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  const bool gone = ShellDeletePath(view, top + platform::PathDelim()) == EntryOutcome::kDone;
  ::CloseHandle(handle);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(ExistsWide(held));
  EXPECT_FALSE(ExistsWide(folders.back() + "libre.txt"));
  EXPECT_FALSE(ExistsWide(folders[2] + "libre.txt"));
  ASSERT_EQ(view.file_errors.size(), 1u);
  EXPECT_EQ(view.file_errors[0].rfind(core::texts::CannotDelete(held, ""), 0), 0u)
      << view.file_errors[0];

  // A destination whose folder cannot be made, since a file stands in its place.
  view.file_errors.clear();
  const std::string blocking = folders.back() + "bloque";
  ASSERT_TRUE(WriteFileWide(blocking, "x"));
  const std::string dest = blocking + platform::PathDelim() + "modele.txt";
  EXPECT_EQ(ShellCopyFile(view, source, dest), EntryOutcome::kFailed);
  ASSERT_EQ(view.file_errors.size(), 1u);
  EXPECT_EQ(view.file_errors[0].rfind(core::texts::CannotCopy(source, dest, ""), 0), 0u)
      << view.file_errors[0];
  EXPECT_EQ(ReadFileWide(blocking), "x");
}

// A folder link inside a tree that is deleted, or listed itself: the link goes, or stays and is
// reported, but what it leads to is never entered.
TEST(LongPathLinks, DeletingATreeNeverEntersALinkInside) {
  test::TempTree tree;
  // Should a link ever reach the shell, which may act relative to the current folder, it
  // could only act inside this tree.
  wchar_t previous[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, previous);
  ::SetCurrentDirectoryW(tree.FsPath("").c_str());
  std::string long_folder = tree.Root() + "long";
  for (int i = 0; i < 6; ++i)
    long_folder += platform::PathDelim() + std::string(48, static_cast<char>('a' + i));
  struct Case {
    const char* what;
    std::string site;    // the folder that holds the link
    std::string listed;  // the folder entry deleted
  };
  const std::string site = tree.Root() + "site" + platform::PathDelim();
  const std::string deep = long_folder + platform::PathDelim() + "site" + platform::PathDelim();
  const std::vector<Case> cases = {
      {"a short tree", site, site},
      {"a tree beyond the limit", deep, deep},
      {"the link itself", site, site + "lien" + platform::PathDelim()},
  };
  const std::string target = tree.Root() + "cible";
  ASSERT_TRUE(WriteFileWide(target + platform::PathDelim() + "garde.txt", "garde"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = c.site + "lien";
    ASSERT_TRUE(WriteFileWide(c.site + "fichier.txt", "x"));
    if (!test::MakeFolderLink(link, target)) {
      ::SetCurrentDirectoryW(previous);
      GTEST_SKIP() << "this system makes no folder link";
    }
    test::RecordingView view;
    const fileops::CommandOutcome outcome =
        DeleteFilesExecute(view, test::ListOf(search::kFolderImage, {c.listed}, tree.Root()));
    EXPECT_EQ(ReadFileWide(target + platform::PathDelim() + "garde.txt"), "garde");
    EXPECT_TRUE(ExistsWide(target));
    // Where the link stays (Wine removes a link of the Unix side only through what it leads
    // to, which a non-empty folder refuses), it is the one failure reported.
    if (ExistsWide(link)) {
      EXPECT_EQ(outcome.failed, 1u);
      ASSERT_EQ(view.file_errors.size(), 1u);
      EXPECT_EQ(view.file_errors[0].rfind("Impossible de supprimer « " + link, 0), 0u)
          << view.file_errors[0];
      test::RemoveFolderLink(link);
    } else {
      EXPECT_TRUE(outcome.AllDone());
      EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
    }
    if (c.listed == c.site) {
      EXPECT_FALSE(ExistsWide(c.site + "fichier.txt"));
    }
    test::RemoveTreeWide(c.site);
  }
  test::RemoveTreeWide(tree.Root() + "long");
  ::SetCurrentDirectoryW(previous);
}

}  // namespace
}  // namespace oxl::fileops
