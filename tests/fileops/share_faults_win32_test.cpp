// Copy and Delete on the real SMB share as the Windows build meets it (support/smb_share.h): Wine
// over the FUSE client smbnetfs, which refuses every rename of an open file and now and then
// keeps a file whose removal Wine reported done. Every entry is done, or fails with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "platform/fileops/shell_reach_win32.h"
#include "platform/text/path.h"
#include "search/found_list.h"
#include "support/found_lists.h"
#include "support/smb_share.h"
#include "support/wide_tree_win32.h"

namespace oxl::fileops {
namespace {

using Paths = std::vector<std::string>;

class ShareFaults : public test::SmbShareTest {
 protected:
  void Source() {
    elsewhere.File("modele.txt", "nouveau");
    view.source = elsewhere.Path("modele.txt");
  }

  test::TempTree elsewhere;
  test::CommandView view;
};

// A chain of folders on the share whose paths go from below the shell's limit to past 400
// characters: the copies beyond the limit go through the file API, onto names that are free.
TEST_F(ShareFaults, CopyReachesEveryFolderOfTheShareWhateverItsPathsLength) {
  Paths folders;
  std::string folder = share().Root() + "chaine";
  while (folders.empty() || folders.back().size() <= 400) {
    std::string name = "niveau-" + std::to_string(folders.size() + 1) + "-";
    name.resize(48, 'x');
    folder += platform::PathDelim() + name;
    folders.push_back(folder + platform::PathDelim());
  }
  ASSERT_TRUE(test::MakeFoldersWide(folder));
  ASSERT_LE(folders.front().size(), platform::kShellPathLimit);
  ASSERT_GT(folders.back().size(), MAX_PATH);
  Source();
  EXPECT_TRUE(CopyFilesExecute(view, test::ListOf(search::kFolderImage, folders, share().Root()))
                  .AllDone());
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(folders.size()));
  for (std::size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(folders[i]);
    EXPECT_EQ(test::ReadFileWide(folders[i] + "modele.txt"), "nouveau");
    // The copy and the next folder, nothing waiting beside them.
    EXPECT_EQ(test::NamesWide(folders[i]).size(), i + 1 < folders.size() ? 2u : 1u);
  }
}

// Many files at once, each in a folder of its own, as a Delete over a school's tree meets them:
// every one goes, none is reported; the tests run under Wine, where the command first says that
// it cannot check the share's folders in time.
TEST_F(ShareFaults, DeleteRemovesEveryFileOfTheShare) {
  constexpr int kFiles = 200;
  Paths files;
  for (int i = 0; i < kFiles; ++i) {
    const std::string relative = "classe-" + std::to_string(i) + "/consignes.odt";
    test::MakeFoldersWide(platform::ExtractFileDir(share().Path(relative)));
    ASSERT_TRUE(test::WriteFileWide(share().Path(relative), "ancien"));
    files.push_back(share().Path(relative));
  }
  EXPECT_TRUE(
      DeleteFilesExecute(view, test::ListOf(search::kFileImage, files, share().Root())).AllDone());
  EXPECT_TRUE(view.file_errors.empty())
      << view.file_errors.size() << " failures, first: " << view.file_errors.front();
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(kFiles));
  // Under Wine the share's folders cannot be checked in time: the command said so first.
  EXPECT_EQ(view.errors, Paths{core::texts::FoldersCannotBeChecked("Wine")});
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(ServedNames("classe-" + std::to_string(i)), Paths{}) << i;
}

}  // namespace
}  // namespace oxl::fileops
