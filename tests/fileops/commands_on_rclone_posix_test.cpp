// Copy and Replace on the share through rclone's FUSE mount, as users of that client meet it: the
// server holds the source's data under its name in each folder, and nothing else there (no
// unfinished copy, no copy moved aside, no second spelling), although that view lists a name the
// client wrote in another spelling beside the one the server holds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"
#include "search/found_list.h"
#include "support/found_lists.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;

class CommandsOnRclone : public test::RcloneShareTest {
 protected:
  void SetUp() override {
    RcloneShareTest::SetUp();
    if (IsSkipped())
      return;
    elsewhere.File("modeles/consignes.odt", "nouveau");
    view.source = elsewhere.Path("modeles/consignes.odt");
    view.overwrite_answers = {true, true};
  }

  // On the server, folders a and b hold one file each, the source's data under its name (in the
  // spelling the server chose: it ignores letter case); no failure was reported.
  void ExpectDoneInBothFolders(const std::string& count_text) {
    EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
    EXPECT_EQ(view.count_text, count_text);
    for (const char* folder : {"a", "b"}) {
      SCOPED_TRACE(folder);
      const Names names = ServedNames(folder);
      ASSERT_EQ(names.size(), 1u) << testing::PrintToString(names);
      EXPECT_EQ(platform::AnsiUpperCase(names.front()), "CONSIGNES.ODT");
      std::ifstream served(ServedPath(std::string(folder) + "/" + names.front()), std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(served), {}), "nouveau");
    }
  }

  test::TempTree elsewhere;
  test::CommandView view;
};

// Folder b holds the name in another spelling: the copy overwrites that file, as the server
// ignores letter case.
TEST_F(CommandsOnRclone, CopyPutsTheFileIntoEveryListedFolder) {
  share().Folder("a");
  share().File("b/Consignes.odt", "ancien b");
  const CommandOutcome outcome = CopyFilesExecute(
      view, test::ListOf(search::kFolderImage,
                         {platform::IncludeTrailingPathDelimiter(share().Path("a")),
                          platform::IncludeTrailingPathDelimiter(share().Path("b"))},
                         share().Root()));
  EXPECT_TRUE(outcome.AllDone());
  ExpectDoneInBothFolders(core::texts::FilesCopied(2));
}

// That client carries out each rename over the listed file as a removal then a rename. It
// answers every status question from what it keeps, so the command first says that it cannot
// check that the folders are still those the search walked.
TEST_F(CommandsOnRclone, ReplacePutsTheFileInPlaceOfEveryListedOne) {
  share().File("a/consignes.odt", "ancien a");
  share().File("b/consignes.odt", "ancien b");
  const CommandOutcome outcome = ReplaceFilesExecute(
      view, test::ListOf(search::kFileImage,
                         {share().Path("a/consignes.odt"), share().Path("b/consignes.odt")},
                         share().Root()));
  EXPECT_TRUE(outcome.AllDone());
  ExpectDoneInBothFolders(core::texts::FilesReplaced(2));
  // That client answers from what it keeps: the command says it cannot check its folders.
  EXPECT_EQ(view.errors, Names{core::texts::FoldersCannotBeChecked("rclone")});
}

}  // namespace
}  // namespace oxl::fileops
