// A network share as the search root, as the folder picker returns it for a network place:
// walked, matched and acted on like a drive root. The share is the one named by OXL_TEST_SHARE
// (tools/test-windows.sh maps \\localhost\partage onto a folder of the build in its Wine
// prefix); without it the tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/texts.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "search/tree_walk.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "ui/form_icones.h"

namespace oxl::platform {
namespace {

const search::PendingEvents kNoWindow = [] { return true; };

std::vector<std::string> Sorted(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string ReadWhole(const std::string& path) {
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "(absent)";
  char buffer[256];
  DWORD read = 0;
  const BOOL done = ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  ::CloseHandle(file);
  return done ? std::string(buffer, read) : "(unreadable)";
}

class NetworkRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* share = std::getenv("OXL_TEST_SHARE");
    if (share == nullptr || !DirectoryExists(IncludeTrailingPathDelimiter(share)))
      GTEST_SKIP() << "no network share: set OXL_TEST_SHARE to \\\\server\\share";
    share_ = share;
    root_ = IncludeTrailingPathDelimiter(share_);
    // A name of its own, so that other tests on the same share never change what is found.
    stem_ = "unc" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  void TearDown() override {
    if (!stem_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(test::FromUtf8(root_ + stem_), ignored);
    }
  }

  std::string share_;  // as given, without a delimiter: "\\localhost\partage"
  std::string root_;   // "\\localhost\partage\"
  std::string stem_;
};

TEST_F(NetworkRootTest, FolderChainIsCreatedDownFromTheShareAndNeverAboveIt) {
  EXPECT_EQ(CreateFolderChain(root_), FileError());  // nothing to do for the share's root
  EXPECT_EQ(CreateFolderChain(share_), FileError());
  EXPECT_EQ(ExtractFileDir(root_ + stem_), root_);
  EXPECT_EQ(CreateFolderChain(root_ + stem_ + "\\def\\ghi\\"), FileError());
  EXPECT_TRUE(DirectoryExists(root_ + stem_ + "\\def\\ghi"));

  // The server answers as a folder here, and creating a folder in it would add a share: a chain
  // on a share that does not exist stops at the share.
  const std::string missing = ExtractFilePath(share_) + "absent-" + stem_;
  EXPECT_NE(CreateFolderChain(missing + "\\a\\b"), FileError());
  EXPECT_FALSE(DirectoryExists(missing));
  std::error_code ignored;
  std::filesystem::remove_all(test::FromUtf8(missing), ignored);
}

TEST_F(NetworkRootTest, WalksFromTheShareRootGiveFullNetworkPaths) {
  ASSERT_EQ(CreateFolderChain(root_ + stem_ + "\\Données\\public"), FileError());
  const HANDLE file =
      ::CreateFileW(SystemPath(root_ + stem_ + "\\Données\\logo.ICO").c_str(), GENERIC_WRITE, 0,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ::CloseHandle(file);
  for (const std::string& root : {root_, share_}) {  // with and without its delimiter
    SCOPED_TRACE(root);
    search::FoundPaths folders;
    EXPECT_TRUE(search::FindFoldersContaining(root, stem_, folders, kNoWindow));
    EXPECT_EQ(Sorted(test::Strings(folders)),
              (std::vector<std::string>{root_ + stem_ + "\\", root_ + stem_ + "\\Données\\",
                                        root_ + stem_ + "\\Données\\public\\"}));
    search::FoundPaths files;
    EXPECT_TRUE(search::FindFilesContaining(root, stem_ + "\\données\\logo.ico", files, kNoWindow));
    EXPECT_EQ(test::Strings(files),
              std::vector<std::string>{root_ + stem_ + "\\Données\\logo.ICO"});
  }
}

TEST_F(NetworkRootTest, TheWindowSearchesCopiesReplacesAndDeletesOnTheShare) {
  const std::vector<std::string> sites = {root_ + stem_ + "\\", root_ + stem_ + "\\alpha\\",
                                          root_ + stem_ + "\\bêta\\"};
  for (const std::string& site : sites)
    ASSERT_EQ(CreateFolderChain(site), FileError());
  // The files to distribute carry the test's name, so that a file search finds only their
  // copies.
  test::TempTree local;
  const std::string first = stem_ + ".txt";
  const std::string second = stem_ + "-v2.txt";
  local.File(first, "nouveau");
  local.File(second, "v2");

  test::RecordingView view;
  view.root = share_;  // as the folder picker names a share: without a delimiter
  view.filter = stem_;
  ui::TFormIcones form(view);
  form.SearchExecute();
  EXPECT_EQ(view.count_text, core::texts::FoldersFound(3));
  ASSERT_EQ(form.FoundList().Count(), 3u);
  EXPECT_TRUE(view.enabled.at(core::Command::kCopy));

  view.source = local.Path(first);
  form.CopyFilesExecute();
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(3));
  for (const std::string& site : sites)
    EXPECT_EQ(ReadWhole(site + first), "nouveau") << site;

  view.filter = first;
  form.SearchExecute();
  EXPECT_EQ(view.count_text, core::texts::FilesFound(3));
  view.source = local.Path(second);
  form.ReplaceFilesExecute();
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(3));
  for (const std::string& site : sites) {
    EXPECT_FALSE(FileExists(site + first)) << site;
    EXPECT_EQ(ReadWhole(site + second), "v2") << site;
  }

  view.filter = second;
  form.SearchExecute();
  EXPECT_EQ(view.count_text, core::texts::FilesFound(3));
  form.DeleteFilesExecute();
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(3));
  for (const std::string& site : sites)
    EXPECT_FALSE(FileExists(site + second)) << site;
  EXPECT_TRUE(DirectoryExists(sites.back())) << "only the listed files go";
  EXPECT_TRUE(view.file_errors.empty());
  EXPECT_TRUE(view.failure_reports.empty());
}

}  // namespace
}  // namespace oxl::platform
