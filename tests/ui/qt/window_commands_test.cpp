// The whole road through the real window: choose the root from the header, search, toggle an
// entry, choose the source with "...", then "Copier" (twice, answering the replace question),
// "Remplacer" and "Supprimer", with the error boxes of a missing source and of a failed copy.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "platform/text/path.h"
#include "qt_strings.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

class WindowCommandsTest : public ::testing::Test {
 protected:
  WindowCommandsTest() {
    tree.File("modeles/modele.txt", "v1");
    tree.File("modeles/nouveau.txt", "neuf");
    for (const char* school : {"ecole", "college", "lycee"})
      tree.Folder(std::string("cible/") + school + "/docs");
  }

  // Row of the listed entry whose path is `relative` (a folder: with its delimiter).
  int RowOf(const std::string& relative, bool folder) const {
    const std::string path =
        tree.Path(relative) + (folder ? std::string(1, platform::PathDelim()) : "");
    return static_cast<int>(ui.ListedPaths().indexOf(Q(path)));
  }
  void ChooseSource(const std::string& relative) {
    ui.dialogs.file_answer = Q(tree.Path(relative));
    ui.Click("BitBtnSelect");
  }
  void Search(const QString& filter) {
    ui.TypeFilter(filter);
    ui.Click("BitBtnSearch");
  }

  TempTree tree;
  WindowHarness ui;
};

TEST_F(WindowCommandsTest, SearchToggleCopyReplaceAndDelete) {
  ui.dialogs.folder_answer = Q(tree.Path("cible"));
  ui.ClickHeader();
  ASSERT_EQ(ui.window.SearchRoot(), tree.Path("cible") + platform::PathDelim());

  Search("docs");
  ASSERT_EQ(ui.ListedPaths().size(), 3);
  EXPECT_EQ(ui.CountPanel(), U("3 dossier(s) trouvé(s)"));

  {  // no source file yet
    BoxAnswerer boxes;
    ui.Click("BitBtnCopy");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, U("Erreur"));
    EXPECT_EQ(boxes.seen[0].text, U("Choisir un fichier au préalable"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.seen[0].buttons, QStringList{"OK"});
    EXPECT_EQ(ui.CountPanel(), U("3 dossier(s) trouvé(s)"));
  }

  const int lycee = RowOf("cible/lycee/docs", true);
  ASSERT_GE(lycee, 0);
  ui.DoubleClickRow(lycee);
  EXPECT_EQ(ui.ShownImage(lycee), 0);

  ChooseSource("modeles/modele.txt");
  EXPECT_EQ(ui.Child<QLabel>("LabelFile")->text(), Q(tree.Path("modeles/modele.txt")));
  EXPECT_EQ(ui.dialogs.file_starts, std::vector<QString>{QString()});

  ui.Click("BitBtnCopy");
  EXPECT_EQ(ui.CountPanel(), U("2 fichier(s) copié(s)"));
  EXPECT_EQ(tree.Read("cible/ecole/docs/modele.txt"), "v1");
  EXPECT_EQ(tree.Read("cible/college/docs/modele.txt"), "v1");
  EXPECT_FALSE(tree.Exists("cible/lycee/docs/modele.txt"));
  EXPECT_TRUE(ui.Button("BitBtnCopy")->isEnabled());

  {  // copying again asks before replacing each copy: "Oui" for the first, "Non" for the next
    tree.File("modeles/modele.txt", "v2");
    BoxAnswerer boxes({U("Oui"), U("Non")});
    ui.Click("BitBtnCopy");
    ASSERT_EQ(boxes.seen.size(), 2u);
    // The questions come in the list's order.
    const bool ecole_first = RowOf("cible/ecole/docs", true) < RowOf("cible/college/docs", true);
    const std::string first =
        ecole_first ? "cible/ecole/docs/modele.txt" : "cible/college/docs/modele.txt";
    const std::string second =
        ecole_first ? "cible/college/docs/modele.txt" : "cible/ecole/docs/modele.txt";
    EXPECT_TRUE(boxes.seen[0].text.contains(Q(tree.Path(first))))
        << boxes.seen[0].text.toStdString();
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(tree.Read(first), "v2");
    EXPECT_EQ(tree.Read(second), "v1");
    EXPECT_EQ(ui.CountPanel(), U("1 fichier(s) copié(s)"));  // the file kept on « Non » is not
  }

  Search("modele.txt");
  EXPECT_EQ(ui.ListedPaths().size(), 2);
  EXPECT_EQ(ui.CountPanel(), U("2 fichier(s) trouvé(s)"));
  EXPECT_FALSE(ui.Button("BitBtnCopy")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnReplace")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnDelete")->isEnabled());

  ChooseSource("modeles/nouveau.txt");
  EXPECT_EQ(ui.dialogs.file_starts.back(), Q(tree.Path("modeles/modele.txt")));
  ui.Click("BitBtnReplace");
  EXPECT_EQ(ui.CountPanel(), U("2 fichier(s) remplacé(s)"));
  for (const char* school : {"ecole", "college"}) {
    SCOPED_TRACE(school);
    const std::string folder = std::string("cible/") + school + "/docs/";
    EXPECT_FALSE(tree.Exists(folder + "modele.txt"));
    EXPECT_EQ(tree.Read(folder + "nouveau.txt"), "neuf");
  }

  Search("nouveau.txt");
  ASSERT_EQ(ui.ListedPaths().size(), 2);
  ui.DoubleClickRow(0);
  const std::string kept = ui.ListedPaths()[0].toStdString();
  const std::string deleted = ui.ListedPaths()[1].toStdString();
  ui.Click("BitBtnDelete");
  EXPECT_EQ(ui.CountPanel(), U("1 fichier(s) supprimé(s)"));
  EXPECT_TRUE(std::filesystem::exists(FromUtf8(kept)));
  EXPECT_FALSE(std::filesystem::exists(FromUtf8(deleted)));
  EXPECT_TRUE(tree.Exists("modeles/nouveau.txt"));  // the source is never touched
  EXPECT_EQ(ui.ListedPaths().size(), 2);            // deleted entries stay listed

  {  // the source has gone since it was chosen
    std::filesystem::remove(tree.FsPath("modeles/nouveau.txt"));
    BoxAnswerer boxes;
    ui.Click("BitBtnReplace");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, U("Choisir un fichier au préalable"));
    EXPECT_EQ(ui.CountPanel(), U("1 fichier(s) supprimé(s)"));
    EXPECT_TRUE(std::filesystem::exists(FromUtf8(kept)));
  }
}

TEST_F(WindowCommandsTest, AFailedCopyIsReportedInTheEndReportAndTheOthersGoOn) {
  ui.window.SetSearchRoot(tree.Path("cible") + platform::PathDelim());
  Search("docs");
  ASSERT_EQ(ui.ListedPaths().size(), 3);
  // One listed folder has become a file: nothing can be copied into it.
  std::filesystem::remove(tree.FsPath("cible/lycee/docs"));
  tree.File("cible/lycee/docs", "un fichier");
  ChooseSource("modeles/modele.txt");

  BoxAnswerer boxes;
  ui.Click("BitBtnCopy");
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, U("Erreur"));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[0].text, U("1 opération sur 3 n'a pas abouti"));
  EXPECT_TRUE(boxes.seen[0].lines.contains(Q(tree.Path("cible/lycee/docs"))))
      << boxes.seen[0].lines.toStdString();
  EXPECT_EQ(tree.Read("cible/ecole/docs/modele.txt"), "v1");
  EXPECT_EQ(tree.Read("cible/college/docs/modele.txt"), "v1");
  EXPECT_EQ(tree.Read("cible/lycee/docs"), "un fichier");
  EXPECT_EQ(ui.CountPanel(), U("2 fichier(s) copié(s)"));  // the failed copy does not count
}

// Each box of a command belongs to the window: its child, shown over it for the window system,
// and modal, so that it stays above the window and comes back with it.
TEST_F(WindowCommandsTest, TheBoxesOfTheCommandsBelongToTheWindow) {
  ui.window.SetSearchRoot(tree.Path("cible") + platform::PathDelim());
  Search("docs");
  ASSERT_EQ(ui.ListedPaths().size(), 3);
  tree.File("cible/ecole/docs/modele.txt", "ancien");  // the copy asks before replacing it
  tree.Folder("cible/college/docs/modele.txt");        // a folder in the way: the copy fails

  BoxAnswerer boxes({U("OK"), U("Non"), U("OK")});
  ui.Click("BitBtnCopy");  // no source file yet: the error box
  ChooseSource("modeles/modele.txt");
  ui.Click("BitBtnCopy");  // the overwrite question, then the report of the failure
  ASSERT_EQ(boxes.seen.size(), 3u);
  const char* titles[] = {"Erreur", "Confirmer le remplacement", "Erreur"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_EQ(boxes.seen[i].title, U(titles[i]));
    EXPECT_EQ(boxes.seen[i].parent, &ui.window);
    EXPECT_EQ(boxes.seen[i].shown_over, ui.window.windowHandle());
    EXPECT_NE(boxes.seen[i].modality, Qt::NonModal);
  }
  EXPECT_EQ(tree.Read("cible/ecole/docs/modele.txt"), "ancien") << "answered Non";
  EXPECT_EQ(ui.dialogs.picker_parents, std::vector<const QWidget*>{&ui.window});
}

}  // namespace
}  // namespace oxl::test
