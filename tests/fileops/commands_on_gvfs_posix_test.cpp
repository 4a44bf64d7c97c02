// Copy and Replace on the share as the Linux desktop mounts it, through gvfs-fuse: that view
// refuses permission bits (fchmod), owners (fchown) and unnamed files, as cp finds. The copy is
// made without them and counts as done; the data is all there, under its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "platform/text/path.h"
#include "search/found_list.h"
#include "support/found_lists.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;

class CommandsOnGvfs : public test::GvfsShareTest {
 protected:
  void SetUp() override {
    GvfsShareTest::SetUp();
    if (IsSkipped())
      return;
    elsewhere.File("modeles/consignes.odt", "nouveau");
    view.source = elsewhere.Path("modeles/consignes.odt");
    view.overwrite_answers = {true, true};
  }

  // Folders a and b hold the source under its name, and nothing else; no failure was reported.
  void ExpectDoneInBothFolders(const std::string& count_text) {
    EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
    EXPECT_EQ(view.count_text, count_text);
    for (const char* folder : {"a", "b"}) {
      SCOPED_TRACE(folder);
      EXPECT_EQ(ServedNames(folder), Names{"consignes.odt"});
      EXPECT_EQ(share().Read(std::string(folder) + "/consignes.odt"), "nouveau");
    }
  }

  test::TempTree elsewhere;
  test::CommandView view;
};

TEST_F(CommandsOnGvfs, CopyPutsTheFileIntoEveryFolderWithoutItsBits) {
  share().Folder("a");
  share().Folder("b");
  const CommandOutcome outcome = CopyFilesExecute(
      view, test::ListOf(search::kFolderImage,
                         {platform::IncludeTrailingPathDelimiter(share().Path("a")),
                          platform::IncludeTrailingPathDelimiter(share().Path("b"))},
                         share().Root()));
  EXPECT_TRUE(outcome.AllDone());
  ExpectDoneInBothFolders(core::texts::FilesCopied(2));
}

TEST_F(CommandsOnGvfs, ReplacePutsTheFileInPlaceOfEveryListedOneWithoutItsBits) {
  share().File("a/consignes.odt", "ancien a");
  share().File("b/Consignes.odt", "ancien b");
  const CommandOutcome outcome = ReplaceFilesExecute(
      view, test::ListOf(search::kFileImage,
                         {share().Path("a/consignes.odt"), share().Path("b/Consignes.odt")},
                         share().Root()));
  EXPECT_TRUE(outcome.AllDone());
  ExpectDoneInBothFolders(core::texts::FilesReplaced(2));
}

}  // namespace
}  // namespace oxl::fileops
