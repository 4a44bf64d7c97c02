// The found list from the keyboard and its menu, in the real window: Space switches every
// selected entry, Ctrl+A selects them all, the menu opens by the right button, the menu key and
// Shift+F10 with its three items; Enter starts nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "platform/text/path.h"
#include "qt_strings.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

class WindowListKeysTest : public ::testing::Test {
 protected:
  // Four schools each hold one "docs" folder, so the search lists four entries. The root must be
  // set before the click, and the list gets the focus last because the tests send it their keys.
  WindowListKeysTest() {
    for (const char* school : {"ecole", "college", "lycee", "faculte"})
      tree.Folder(std::string(school) + "/docs");
    ui.window.SetSearchRoot(tree.Root());
    ui.TypeFilter("docs");
    ui.Click("BitBtnSearch");
    list()->setFocus();
  }
  QTreeView* list() const { return ui.Child<QTreeView>("ListView1"); }
  // Sets exactly the given rows as selected through the model, without a mouse click that could
  // also switch an entry. The order of `rows` has no effect on the resulting selection.
  void Select(std::initializer_list<int> rows) const {
    QItemSelectionModel* selection = list()->selectionModel();
    selection->clearSelection();
    for (const int row : rows)
      selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);
  }
  // Reads four rows, as many as the constructor's search lists. An entry shows image 1 at first
  // and image 0 once it is switched off.
  std::vector<int> ShownImages() const {
    std::vector<int> images;
    for (int row = 0; row < 4; ++row)
      images.push_back(ui.ShownImage(row));
    return images;
  }

  // Declared before `ui` so that the folders exist before the window and are removed only after it
  // is gone.
  TempTree tree;
  WindowHarness ui;
};

TEST_F(WindowListKeysTest, SpaceSwitchesEverySelectedEntryAndCtrlASelectsThemAll) {
  ASSERT_EQ(ui.ListedPaths().size(), 4);
  Select({3, 1});
  QTest::keyClick(list(), Qt::Key_Space);
  // All four started at 1; rows 1 and 3 were selected, so only those went to 0.
  EXPECT_EQ(ShownImages(), (std::vector<int>{1, 0, 1, 0}));
  QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(ui.window.SelectedEntries(), (std::vector<std::size_t>{0, 1, 2, 3}));
  QTest::keyClick(list(), Qt::Key_Space);  // each entry switches its own way
  // Every entry flips from its own state, so {1, 0, 1, 0} becomes {0, 1, 0, 1} rather than one
  // common value.
  EXPECT_EQ(ShownImages(), (std::vector<int>{0, 1, 0, 1}));
  // The count tells what was found, so switched-off entries still belong to it.
  EXPECT_EQ(ui.CountPanel(), U("4 dossier(s) trouvé(s)"));
}

TEST_F(WindowListKeysTest, EnterAndOtherKeysStartNoCommand) {
  BoxAnswerer boxes;
  Select({0});
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Delete})
    QTest::keyClick(list(), key);
  EXPECT_TRUE(boxes.seen.empty());  // Copy without a source would have said so
  EXPECT_EQ(ui.CountPanel(), U("4 dossier(s) trouvé(s)"));
  EXPECT_EQ(ShownImages(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(WindowListKeysTest, TheMenuOpensByMouseMenuKeyAndShiftF10WithItsThreeItems) {
  QMenu* menu = ui.OpenListMenu(false);
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (const QAction* item : menu->actions()) {
    items << item->text();
    EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
  }
  EXPECT_EQ(items, (QStringList{U("Choisir le dossier de recherche…"),
                                U("Activer / désactiver la sélection"), U("Copier les chemins")}));
  menu->close();

  ASSERT_NE(ui.OpenListMenu(true), nullptr);  // the menu key, as the platform sends it
  menu->close();

  QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
  // The same menu object is shown each time, so the first pointer still serves after the menu was
  // closed.
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

TEST_F(WindowListKeysTest, TheMenuSwitchesAndCopiesTheSelectedEntries) {
  Select({2, 0});
  // The menu is opened on row 2, which is part of the selection; row 0 must stay selected for the
  // toggle to reach both.
  QMenu* menu = ui.OpenListMenu(false, 2);
  ASSERT_NE(menu, nullptr);
  ui.ChooseMenuItem(menu, "MenuToggleSelection");
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(ShownImages(), (std::vector<int>{0, 1, 0, 1}));

  // Emptied first, so text from before cannot make the check pass.
  QGuiApplication::clipboard()->clear();
  menu = ui.OpenListMenu(true);
  ASSERT_NE(menu, nullptr);
  ui.ChooseMenuItem(menu, "MenuCopyPaths");
  const QStringList listed = ui.ListedPaths();
  // Paths come in list order, although row 2 was selected before row 0, and each one ends with a
  // newline, the last included.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), listed[0] + "\n" + listed[2] + "\n");
}

TEST_F(WindowListKeysTest, TheMenuChoosesTheRootWithThePickerOpenOnTheCurrentOne) {
  const std::string ecole = tree.Path("ecole");
  ui.dialogs.folder_answer = Q(ecole);
  QMenu* menu = ui.OpenListMenu(false);
  ASSERT_NE(menu, nullptr);
  ui.ChooseMenuItem(menu, "MenuChooseRoot");
  EXPECT_EQ(ui.dialogs.folder_titles, std::vector<QString>{U("Sélectionner un répertoire")});
  EXPECT_EQ(ui.dialogs.folder_starts, std::vector<QString>{Q(tree.Root())});
  // The picker's answer has no trailing delimiter; the window adds it when it stores the root.
  EXPECT_EQ(ui.window.SearchRoot(), ecole + platform::PathDelim());

  // folder_answer is still set, so this second picker also returns at once; only the folder it
  // started from matters here.
  ui.ClickHeader();  // the header opens the picker on the root it chose
  EXPECT_EQ(ui.dialogs.folder_starts.back(), Q(ecole + platform::PathDelim()));
}

}  // namespace
}  // namespace oxl::test
