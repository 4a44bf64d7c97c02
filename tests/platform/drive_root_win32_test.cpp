// Drive roots such as "r:\": as a search root, as the end of a folder chain, and missing.
// Tests that fill a drive use the one named by OXL_TEST_SCRATCH_DRIVE (tools/test-windows.sh
// maps an empty folder as drive r: in its Wine prefix); without it they are skipped, so that no
// test ever writes at the top of a drive of the user's.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/program_location.h"
#include "search/tree_walk.h"
#include "support/found_lists.h"
#include "support/temp_tree.h"

namespace oxl::platform {
namespace {

const search::PendingEvents kNoWindow = [] { return true; };

class ScratchDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* drive = std::getenv("OXL_TEST_SCRATCH_DRIVE");
    if (drive == nullptr || !DirectoryExists(IncludeTrailingPathDelimiter(drive)))
      GTEST_SKIP() << "no scratch drive: set OXL_TEST_SCRATCH_DRIVE to an empty drive";
    drive_ = drive;
    root_ = IncludeTrailingPathDelimiter(drive_);
    // A name of its own, so that leftovers of an earlier run never change what is found.
    stem_ = "abc" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  }

  void TearDown() override {
    if (!stem_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(test::FromUtf8(root_ + stem_), ignored);
    }
  }

  std::string drive_;  // as given, without a delimiter: "r:"
  std::string root_;   // "r:\"
  std::string stem_;
};

TEST_F(ScratchDriveTest, FolderChainIsCreatedDownFromTheDriveRoot) {
  EXPECT_EQ(CreateFolderChain(root_), FileError());  // nothing to do for a drive root
  EXPECT_TRUE(DirectoryExists(root_));
  EXPECT_FALSE(FileExists(root_));
  const std::string deep = root_ + stem_ + "\\def\\ghi";
  EXPECT_EQ(ExtractFileDir(root_ + stem_), root_);
  EXPECT_EQ(CreateFolderChain(deep + "\\"), FileError());
  EXPECT_TRUE(DirectoryExists(deep));
}

TEST_F(ScratchDriveTest, FolderWalkFromTheDriveRootListsMatchesAndWhatLiesBelowThem) {
  ASSERT_EQ(CreateFolderChain(root_ + stem_ + "\\def"), FileError());
  ASSERT_EQ(CreateFolderChain(root_ + "other-" + stem_.substr(3)), FileError());
  const std::vector<std::string> expected = {root_ + stem_ + "\\", root_ + stem_ + "\\def\\"};
  for (const std::string& root : {root_, drive_}) {  // "r:\" and "r:" alike
    SCOPED_TRACE(root);
    search::FoundPaths folders;
    search::FindFoldersContaining(root, stem_, folders, kNoWindow);
    EXPECT_EQ(test::Strings(folders), expected);
  }
  std::error_code ignored;
  std::filesystem::remove_all(test::FromUtf8(root_ + "other-" + stem_.substr(3)), ignored);
}

TEST_F(ScratchDriveTest, FileWalkFromTheDriveRootGivesFullPaths) {
  ASSERT_EQ(CreateFolderChain(root_ + stem_ + "\\x"), FileError());
  const HANDLE file =
      ::CreateFileW(test::FromUtf8(root_ + stem_ + "\\x\\lien.LNK").c_str(), GENERIC_WRITE, 0,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ::CloseHandle(file);
  search::FoundPaths files;
  search::FindFilesContaining(root_, stem_ + "\\x\\lien.lnk", files, kNoWindow);
  EXPECT_EQ(test::Strings(files), std::vector<std::string>{root_ + stem_ + "\\x\\lien.LNK"});
}

// A drive letter that names nothing on this system.
std::string MissingDrive() {
  const DWORD drives = ::GetLogicalDrives();
  for (char letter = 'z'; letter >= 'd'; --letter) {
    if ((drives & (1u << (letter - 'a'))) == 0)
      return std::string(1, letter) + ":\\";
  }
  return std::string();
}

TEST(DriveRootWin32, MissingDriveHasNothingAndTakesNoFolders) {
  const std::string missing = MissingDrive();
  if (missing.empty())
    GTEST_SKIP() << "every drive letter is in use";
  EXPECT_FALSE(DirectoryExists(missing));
  EXPECT_NE(CreateFolderChain(missing + "a\\b"), FileError());
  search::FoundPaths found;
  search::FindFoldersContaining(missing, "a", found, kNoWindow);
  search::FindFilesContaining(missing, ".", found, kNoWindow);
  EXPECT_TRUE(found.Empty());
}

TEST(DriveRootWin32, TheProgramPrefersDriveRAndKnowsItsOwnFile) {
  EXPECT_EQ(PreferredSearchRoot(), "r:\\");
  const std::string program = ProgramFile();
  EXPECT_TRUE(FileExists(program));
  EXPECT_EQ(ExtractFileName(program), "win32_tests.exe");
}

}  // namespace
}  // namespace oxl::platform
