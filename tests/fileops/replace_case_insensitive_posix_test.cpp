// "Remplacer" on a file system that ignores letter case (a FAT stick, a share), where the listed
// file and the source's name may differ only in case: the same file under two spellings. The
// copy must take the listed file's place under the source's name, and nothing may then delete
// the name that leads to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "fileops/leftovers.h"
#include "search/found_list.h"
#include "support/caseless_mount.h"
#include "support/found_lists.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;
using test::HasTemporaryFiles;

// Two folders of the mount holding consignes.odt, listed as a search for "consignes.odt" lists
// them. The user answers yes to any question, as one who trusts the command would.
class ReplaceOnCaselessMount : public test::CaselessMountTest {
 protected:
  void SetUp() override {
    CaselessMountTest::SetUp();
    if (IsSkipped())
      return;
    for (const char* folder : {"a", "b"})
      mount().File(std::string(folder) + "/consignes.odt", std::string("ancien ") + folder);
    found = test::ListOf(search::kFileImage,
                         {mount().Path("a/consignes.odt"), mount().Path("b/consignes.odt")});
    view.overwrite_answers = {true, true};
  }

  void Replace() {
    EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
    EXPECT_EQ(view.overwrite_questions, Names{}) << "Replace asks nothing for the listed file";
    EXPECT_TRUE(view.file_errors.empty());
    EXPECT_EQ(view.count_text, core::texts::FilesReplaced(2));
  }

  // The folder holds the source's content under the source's name, and nothing else.
  void ExpectReplaced(const std::string& folder, const std::string& content) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(mount().Names(folder), Names{"Consignes.odt"});
    EXPECT_EQ(mount().StoredNames(folder), Names{"Consignes.odt"});
    EXPECT_EQ(mount().Read(folder + "/Consignes.odt"), content);
    EXPECT_FALSE(HasTemporaryFiles(mount().FsPath(folder)));
  }

  test::CommandView view;
  search::FoundList found;
};

TEST_F(ReplaceOnCaselessMount, ASourceChosenElsewhereTakesEachListedFilesPlaceUnderItsName) {
  test::TempTree elsewhere;
  elsewhere.File("modeles/Consignes.odt", "nouveau");
  view.source = elsewhere.Path("modeles/Consignes.odt");
  Replace();
  ExpectReplaced("a", "nouveau");
  ExpectReplaced("b", "nouveau");
  EXPECT_EQ(elsewhere.Read("modeles/Consignes.odt"), "nouveau");
}

TEST_F(ReplaceOnCaselessMount, ASourcePickedThroughAnotherSpellingOfAListedFileStaysAndReplaces) {
  // The listed a/consignes.odt itself, picked as a/Consignes.odt: it is left as it is.
  view.source = mount().Path("a/Consignes.odt");
  Replace();
  EXPECT_EQ(mount().StoredNames("a"), Names{"consignes.odt"});
  EXPECT_EQ(mount().Read("a/consignes.odt"), "ancien a");
  EXPECT_FALSE(HasTemporaryFiles(mount().FsPath("a")));
  ExpectReplaced("b", "ancien a");
}

}  // namespace
}  // namespace oxl::fileops
