// Searching from the real window: the filter typed into EditFiltre, "Chercher" clicked, the
// list, the count panel and the commands' states read back; toggling by double-click; the
// header choosing the root; events handled during the walk; closing during a search.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>

#include "core/texts.h"
#include "platform/text/path.h"
#include "qt_strings.h"
#include "support/permissions_posix.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

// Drives the window's search from end to end: a fixture builds a small folder tree and makes it
// the search root, then each test types a filter, clicks the search button and reads back rows,
// count text, pictures and enabled buttons. The click returns only once the search has ended, so
// results are checked right after it. Anything that must happen during the walk is queued
// beforehand on a zero-delay timer, and a box answerer has to exist before a click that opens a
// message box. Tests share nothing, as each gets its own tree and window.
class WindowSearchTest : public ::testing::Test {
 protected:
  // The expected counts rest on this tree: "docs" matches three folders, "photos" one folder, and
  // "lettre." two files. Adding an entry whose name contains one of these filters changes the
  // numbers in several tests.
  WindowSearchTest() {
    tree.Folder("ecole/cm1/docs");
    tree.Folder("ecole/cm2/docs");
    tree.Folder("college/docs");
    tree.Folder("college/photos");
    tree.File("ecole/cm1/docs/lettre.txt");
    tree.File("college/photos/lettre.txt");
    tree.File("college/photos/image.png");
    ui.window.SetSearchRoot(tree.Root());
  }
  // Builds the text the list shows for a folder, which ends with the path delimiter. File rows
  // have none, so tests compare those with the plain tree path.
  QString Folder(const std::string& relative) const {
    return Q(tree.Path(relative) + platform::PathDelim());
  }

  // Declared before the window because members are built in order and destroyed in reverse: the
  // tree exists before the window is pointed at it and outlives it.
  TempTree tree;
  WindowHarness ui;
};

TEST_F(WindowSearchTest, FolderSearchListsTheFoldersAndOffersCopy) {
  // Upper case against folders named "docs" checks that matching ignores case.
  ui.TypeFilter("DOCS");
  ui.Click("BitBtnSearch");
  QStringList listed = ui.ListedPaths();
  // Sorted so that the check does not depend on the order in which the walk meets the folders.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{Folder("college/docs"), Folder("ecole/cm1/docs"),
                                 Folder("ecole/cm2/docs")}));
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("3 dossier(s) trouvé(s)"));
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(ui.ShownImage(row), 1);
  EXPECT_TRUE(ui.Button("BitBtnSearch")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnCopy")->isEnabled());
  EXPECT_FALSE(ui.Button("BitBtnDelete")->isEnabled());
  EXPECT_FALSE(ui.Button("BitBtnReplace")->isEnabled());
}

TEST_F(WindowSearchTest, FileSearchListsTheFilesAndOffersDeleteAndReplace) {
  // In these tests a filter with a dot looks for files and one without looks for folders. This one
  // also matches only part of the name "lettre.txt".
  ui.TypeFilter("lettre.");
  ui.Click("BitBtnSearch");
  QStringList listed = ui.ListedPaths();
  listed.sort();
  EXPECT_EQ(listed, (QStringList{Q(tree.Path("college/photos/lettre.txt")),
                                 Q(tree.Path("ecole/cm1/docs/lettre.txt"))}));
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("2 fichier(s) trouvé(s)"));
  // Active files show image 3, where active folders show image 1.
  EXPECT_EQ(ui.ShownImage(0), 3);
  EXPECT_FALSE(ui.Button("BitBtnCopy")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnDelete")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnReplace")->isEnabled());

  ui.TypeFilter("introuvable.txt");  // nothing found: the list empties, the commands grey out
  ui.Click("BitBtnSearch");
  EXPECT_TRUE(ui.ListedPaths().isEmpty());
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("0 fichier(s) trouvé(s)"));
  EXPECT_FALSE(ui.Button("BitBtnDelete")->isEnabled());
  EXPECT_FALSE(ui.Button("BitBtnReplace")->isEnabled());
}

// A folder the search could not read is named in the window's report once the list shows what
// was found: what it holds is missing from the list, not absent from the disk.
TEST_F(WindowSearchTest, TheFoldersASearchCouldNotReadAreReportedAfterTheList) {
  ::chmod(tree.Path("college/photos").c_str(), 0);
  // Must exist before the search: the report is modal, so the click would not return until
  // something answered it.
  BoxAnswerer boxes;
  {
    // Lasts for the search alone; the folder's mode is put back once this scope has ended.
    PermissionsApply as_a_user;
    ui.TypeFilter("lettre.");
    ui.Click("BitBtnSearch");
  }
  ::chmod(tree.Path("college/photos").c_str(), 0755);
  // The tree holds two matching files, but the one in college/photos lies behind the unreadable
  // folder, so one is left.
  EXPECT_EQ(ui.ListedPaths(), QStringList{Q(tree.Path("ecole/cm1/docs/lettre.txt"))});
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("1 fichier(s) trouvé(s)"));
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, Q(core::texts::FoldersUnreadable(1)));
  EXPECT_EQ(boxes.seen[0].lines.trimmed(), Folder("college/photos"));
  EXPECT_EQ(boxes.seen[0].parent, &ui.window);
  EXPECT_TRUE(ui.Button("BitBtnSearch")->isEnabled());
}

// Qt asks a model to announce a reset while its rows are still the old ones: a view that
// reads the model at that moment must find the list it showed, not the new one.
TEST_F(WindowSearchTest, ANewSearchResetsTheListInsideQtsResetBracket) {
  ui.TypeFilter("DOCS");
  ui.Click("BitBtnSearch");
  // Fetched and connected after the first search, so only the second search's reset is recorded.
  const QAbstractItemModel* model = ui.Child<QTreeView>("ListView1")->model();
  QStringList seen;
  QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset,
                   [&] { seen << QStringLiteral("about %1").arg(model->rowCount()); });
  QObject::connect(model, &QAbstractItemModel::modelReset,
                   [&] { seen << QStringLiteral("reset %1").arg(model->rowCount()); });
  ui.TypeFilter("lettre.txt");
  ui.Click("BitBtnSearch");
  // Three old folder rows at the announcement, two "lettre.txt" rows after it. Swapping the data
  // before the announcement would give "about 2".
  EXPECT_EQ(seen, (QStringList{QStringLiteral("about 3"), QStringLiteral("reset 2")}));
}

TEST_F(WindowSearchTest, EmptyFilterShowsTheErrorBoxAndChangesNothing) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  const QStringList before = ui.ListedPaths();
  BoxAnswerer boxes;
  ui.TypeFilter("");
  ui.Click("BitBtnSearch");
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Erreur"));
  EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("Choisir un filtre de recherche au préalable"));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[0].buttons, QStringList{"OK"});
  EXPECT_EQ(ui.ListedPaths(), before);
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("3 dossier(s) trouvé(s)"));
  EXPECT_TRUE(ui.Button("BitBtnSearch")->isEnabled());
}

TEST_F(WindowSearchTest, DoubleClickSwitchesTheEntryOffAndOnAgain) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  ui.DoubleClickRow(1);
  EXPECT_EQ(ui.ShownImage(1), 0);
  // Checks the list behind the view as well as the picture, so that the two cannot drift apart.
  EXPECT_EQ(ui.window.Handlers().FoundList().ImageIndex(1), 0);
  EXPECT_EQ(ui.ShownImage(0), 1);
  EXPECT_EQ(ui.ShownImage(2), 1);
  ui.DoubleClickRow(1);
  EXPECT_EQ(ui.ShownImage(1), 1);
  EXPECT_EQ(ui.window.Handlers().FoundList().ActiveCount(), 3u);
  // The count text stays the search's.
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("3 dossier(s) trouvé(s)"));
}

TEST_F(WindowSearchTest, TheFirstSelectedEntryIsTheSelectedRowNearestTheTop) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  auto* list = ui.Child<QTreeView>("ListView1");
  EXPECT_EQ(ui.window.FirstSelectedEntry(), std::nullopt);
  QItemSelectionModel* selection = list->selectionModel();
  // Row 2 is selected before row 1, so the expected answer of 1 shows that position counts and not
  // the order of selection.
  selection->select(list->model()->index(2, 0), QItemSelectionModel::Select);
  selection->select(list->model()->index(1, 0), QItemSelectionModel::Select);
  EXPECT_EQ(ui.window.FirstSelectedEntry(), std::optional<std::size_t>(1));
  list->selectAll();
  EXPECT_EQ(ui.window.FirstSelectedEntry(), std::optional<std::size_t>(0));
}

TEST_F(WindowSearchTest, DoubleClickInAnEmptyListDoesNothing) {
  BoxAnswerer boxes;
  auto* list = ui.Child<QTreeView>("ListView1");
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
  EXPECT_TRUE(ui.ListedPaths().isEmpty());
  EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(WindowSearchTest, HeaderClickChoosesTheRootForTheNextSearch) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  std::string ecole = tree.Path("ecole");  // as a folder picker returns it, without delimiter
  ui.dialogs.folder_answer = Q(ecole);
  ui.ClickHeader();
  EXPECT_EQ(ui.dialogs.folder_titles,
            std::vector<QString>{QString::fromUtf8("Sélectionner un répertoire")});
  // The picked path has no trailing delimiter; the window adds it before using the folder as its
  // root.
  const QString root = Q(ecole + platform::PathDelim());
  EXPECT_EQ(ui.Child<QTreeView>("ListView1")->model()->headerData(0, Qt::Horizontal).toString(),
            root);
  EXPECT_EQ(ui.ListedPaths().size(), 3);  // the list and the count wait for the next search
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("3 dossier(s) trouvé(s)"));

  ui.dialogs.folder_answer.reset();  // cancelled: nothing changes
  ui.ClickHeader();
  EXPECT_EQ(ui.window.SearchRoot(), ecole + platform::PathDelim());

  // The filter is still "docs". Under ecole only cm1/docs and cm2/docs match, so the count falls
  // from 3 to 2.
  ui.Click("BitBtnSearch");
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("2 dossier(s) trouvé(s)"));
}

TEST_F(WindowSearchTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  // Thrown inside a click handler; Qt does not support exceptions passing through its signal
  // delivery, so the window has to catch it first.
  ui.dialogs.on_pick_folder = [] { throw std::runtime_error("lecteur indisponible"); };
  BoxAnswerer boxes;
  ui.ClickHeader();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Erreur"));
  EXPECT_EQ(boxes.seen[0].text, QStringLiteral("lecteur indisponible"));
  EXPECT_EQ(ui.window.SearchRoot(), tree.Root());
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  EXPECT_EQ(ui.ListedPaths().size(), 3);
}

TEST_F(WindowSearchTest, DuringTheWalkOnlySearchIsDisabledAndTheOldListStaysUsable) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  ASSERT_EQ(ui.ListedPaths().size(), 3);

  bool ran = false;
  // Each flag starts at the opposite of its expected value, so a callback that never ran cannot
  // pass for a success.
  bool search_enabled = true, copy_enabled = false, edit_enabled = false;
  int old_rows = 0;
  // A zero-delay timer fires only when events are processed, here by the walk itself. Had it fired
  // before the walk, the search button would still have been enabled and the test would fail.
  QTimer::singleShot(0, &ui.window, [&] {
    ran = true;
    search_enabled = ui.Button("BitBtnSearch")->isEnabled();
    copy_enabled = ui.Button("BitBtnCopy")->isEnabled();
    edit_enabled = ui.Child<QLineEdit>("EditFiltre")->isEnabled();
    old_rows = static_cast<int>(ui.ListedPaths().size());
    ui.DoubleClickRow(0);  // acts on the list being shown
  });
  ui.TypeFilter("photos");
  ui.Click("BitBtnSearch");
  ASSERT_TRUE(ran);
  EXPECT_FALSE(search_enabled);
  EXPECT_TRUE(copy_enabled);
  EXPECT_TRUE(edit_enabled);
  EXPECT_EQ(old_rows, 3);
  // The walk finished and its list replaced the old one, all entries active.
  EXPECT_EQ(ui.ListedPaths(), QStringList{Folder("college/photos")});
  // Row 0 of the old list was switched off during the walk; image 1 shows that this state does not
  // carry over to the new list.
  EXPECT_EQ(ui.ShownImage(0), 1);
  EXPECT_TRUE(ui.Button("BitBtnSearch")->isEnabled());
}

TEST_F(WindowSearchTest, ClosingDuringTheWalkStopsItWithoutTouchingTheList) {
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  const QStringList before = ui.ListedPaths();
  QTimer::singleShot(0, &ui.window, [&] { ui.window.close(); });
  ui.TypeFilter("photos");
  ui.Click("BitBtnSearch");
  EXPECT_FALSE(ui.window.isVisible());
  // A completed walk would have left the single "photos" folder here instead of the three "docs"
  // rows.
  EXPECT_EQ(ui.ListedPaths(), before);
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("3 dossier(s) trouvé(s)"));
  EXPECT_EQ(ui.window.Handlers().FoundList().FoundImageIndex(), 1);
}

}  // namespace
}  // namespace oxl::test
