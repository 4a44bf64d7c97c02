/*
 * Drives TFormIcones with a RecordingView in place of a window. A test sets the selection or the
 * dialog answers the view will give, calls the form's handlers directly, then checks what the form
 * left in the view or in its found list. Only the first test calls FormCreate; the others start
 * from a form just constructed.
 */
#include "ui/form_icones.h"

#include <gtest/gtest.h>

#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/program_location.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::ui {
namespace {

class FormIconesTest : public ::testing::Test {
 protected:
  // Declared before `form`, which is built on it, so it is also destroyed after it.
  test::RecordingView view;
  TFormIcones form{view};
};

TEST_F(FormIconesTest, StartsWithHintsOnAndTheDriveOrTheProgramsFolderAsRoot) {
  form.FormCreate();
  EXPECT_TRUE(view.hints_enabled);
  // The right root depends on the machine, so the test makes the same choice: the preferred root
  // if that folder exists, else the program's folder.
  const std::string preferred = platform::PreferredSearchRoot();
  if (!preferred.empty() && platform::DirectoryExists(preferred)) {
    EXPECT_EQ(view.root, preferred);
  } else {
    EXPECT_EQ(view.root, platform::ExtractFilePath(platform::ProgramFile()));
  }
  EXPECT_EQ(view.root.back(), platform::PathDelim());
  EXPECT_EQ(form.FoundList().Count(), 0u);
  EXPECT_EQ(form.FoundList().FoundImageIndex(), 0);
}

TEST_F(FormIconesTest, HeaderClickSetsTheRootWithOneTrailingDelimiter) {
  view.root = "before";
  // Set beforehand to show at the end that choosing a root leaves the count text alone.
  view.count_text = "3 fichier(s) trouvé(s)";
  view.folder_answer = std::nullopt;  // cancelled
  form.ListView1ColumnClick();
  EXPECT_EQ(view.root, "before");
  EXPECT_EQ(view.folder_picker_titles, std::vector<std::string>{"Sélectionner un répertoire"});

  test::TempTree tree;
  std::string chosen = tree.Root();
  // Without its delimiter the chosen folder must gain one; given with it, further down, it must
  // not gain a second.
  chosen.pop_back();
  view.folder_answer = chosen;
  form.ListView1ColumnClick();
  EXPECT_EQ(view.root, tree.Root());
  view.folder_answer = tree.Root();  // a drive root comes back with its delimiter already
  form.ListView1ColumnClick();
  EXPECT_EQ(view.root, tree.Root());
  EXPECT_EQ(view.count_text, "3 fichier(s) trouvé(s)");
}

TEST_F(FormIconesTest, DoubleClickTogglesOnlyTheFirstSelectedEntry) {
  search::FoundList& list = form.FoundList();
  list.SetFoundImageIndex(search::kFileImage);
  list.Refill({"a.txt", "b.txt", "c.txt"});
  form.ListView1DblClick();  // nothing selected
  EXPECT_EQ(list.ActiveCount(), 3u);
  // Index 1 is b.txt: the first click sets its image to 0 and the active count falls from 3 to 2,
  // the second brings the file image back.
  view.selected = 1;
  form.ListView1DblClick();
  EXPECT_EQ(list.ImageIndex(1), 0);
  EXPECT_EQ(list.ActiveCount(), 2u);
  form.ListView1DblClick();
  EXPECT_EQ(list.ImageIndex(1), search::kFileImage);
}

TEST_F(FormIconesTest, CancelledFileDialogKeepsTheEarlierSource) {
  view.file_answer = "/srv/modele.lnk";
  form.SelectFileExecute();
  EXPECT_EQ(view.source, "/srv/modele.lnk");
  view.file_answer = std::nullopt;
  form.SelectFileExecute();
  EXPECT_EQ(view.source, "/srv/modele.lnk");
  // The first dialog starts from an empty source, the second from the file chosen before.
  EXPECT_EQ(view.file_dialog_starts, (std::vector<std::string>{"", "/srv/modele.lnk"}));
}

}  // namespace
}  // namespace oxl::ui
