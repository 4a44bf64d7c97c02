// The whole road through the real window over real folder trees: choose the root from the list
// header, search, switch entries off, choose the source file, copy, replace and delete, and the
// error boxes on the way.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/texts.h"
#include "platform/text/path.h"
#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

class WindowRoadTest : public WindowTest {
 protected:
  std::set<std::string> Rows() const {
    std::set<std::string> rows;
    for (int i = 0; i < RowCount(); ++i)
      rows.insert(RowText(i));
    return rows;
  }
  int RowOf(const std::string& path) const {
    for (int i = 0; i < RowCount(); ++i) {
      if (RowText(i) == path)
        return i;
    }
    return -1;
  }

  TempTree tree;
};

TEST_F(WindowRoadTest, FromTheRootThroughSearchCopyReplaceAndDelete) {
  ShowOnScreen();
  tree.Folder("Clients/Dupont/icones");
  tree.Folder("Clients/Martin/icones");
  tree.Folder("Clients/Durand/Icones");
  tree.Folder("Archives/2019");
  tree.File("Modeles/logo.ico", "logo");
  tree.File("Nouveau/logo-v2.ico", "v2");

  // The root, from the header: the folder picker's answer with one trailing delimiter.
  std::string picked = tree.Root();
  picked.pop_back();
  dialogs.folder_answer = W(picked);
  ClickHeader();
  ASSERT_EQ(dialogs.folder_titles, std::vector<std::wstring>{L"Sélectionner un répertoire"});
  EXPECT_EQ(HeaderText(), tree.Root());

  // No filter yet: the error box, and nothing else.
  Click(kBitBtnSearch);
  ASSERT_EQ(dialogs.errors,
            std::vector<std::wstring>{L"Choisir un filtre de recherche au préalable"});
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(StatusText(1), "");

  // Folders whose path holds "icones", case ignored.
  Search("icones");
  const std::string dupont = tree.Path("Clients/Dupont/icones") + "\\";
  const std::string martin = tree.Path("Clients/Martin/icones") + "\\";
  const std::string durand = tree.Path("Clients/Durand/Icones") + "\\";
  EXPECT_EQ(Rows(), (std::set<std::string>{dupont, martin, durand}));
  for (int i = 0; i < RowCount(); ++i)
    EXPECT_EQ(RowImage(i), 1);
  EXPECT_EQ(StatusText(1), "3 dossier(s) trouvé(s)");
  EXPECT_TRUE(Enabled(kBitBtnSearch));
  EXPECT_TRUE(Enabled(kBitBtnCopy));
  EXPECT_FALSE(Enabled(kBitBtnDelete));
  EXPECT_FALSE(Enabled(kBitBtnReplace));

  // Copy before any source file: the other error box; the count stays.
  Click(kBitBtnCopy);
  ASSERT_EQ(dialogs.errors.size(), 2u);
  EXPECT_EQ(dialogs.errors.back(), L"Choisir un fichier au préalable");
  EXPECT_EQ(StatusText(1), "3 dossier(s) trouvé(s)");

  // The source file, shown beside "..."; a cancelled dialog keeps it.
  const std::string logo = tree.Path("Modeles/logo.ico");
  ChooseSource(logo);
  EXPECT_EQ(Text(kLabelFile), logo);
  dialogs.file_answer.reset();
  Click(kBitBtnSelect);
  EXPECT_EQ(Text(kLabelFile), logo);
  EXPECT_EQ(dialogs.file_dialog_starts, (std::vector<std::wstring>{L"", W(logo)}));

  // Durand switched off by a double-click; Copy reaches the two others.
  const int durand_row = RowOf(durand);
  ASSERT_GE(durand_row, 0);
  DoubleClickRow(durand_row);
  EXPECT_EQ(RowImage(durand_row), 0);
  Click(kBitBtnCopy);
  EXPECT_EQ(StatusText(1), "2 fichier(s) copié(s)");
  EXPECT_EQ(tree.Read("Clients/Dupont/icones/logo.ico"), "logo");
  EXPECT_EQ(tree.Read("Clients/Martin/icones/logo.ico"), "logo");
  EXPECT_FALSE(tree.Exists("Clients/Durand/Icones/logo.ico"));
  EXPECT_TRUE(Enabled(kBitBtnCopy));

  // The copies, found as files.
  Search("icones\\logo.ico");
  const std::string dupont_logo = dupont + "logo.ico";
  const std::string martin_logo = martin + "logo.ico";
  EXPECT_EQ(Rows(), (std::set<std::string>{dupont_logo, martin_logo}));
  EXPECT_EQ(RowImage(0), 3);
  EXPECT_EQ(StatusText(1), "2 fichier(s) trouvé(s)");
  EXPECT_FALSE(Enabled(kBitBtnCopy));
  EXPECT_TRUE(Enabled(kBitBtnDelete));
  EXPECT_TRUE(Enabled(kBitBtnReplace));

  // Replace: the new source takes the place of each copy, under its own name.
  ChooseSource(tree.Path("Nouveau/logo-v2.ico"));
  Click(kBitBtnReplace);
  EXPECT_EQ(StatusText(1), "2 fichier(s) remplacé(s)");
  for (const char* folder : {"Clients/Dupont/icones/", "Clients/Martin/icones/"}) {
    EXPECT_FALSE(tree.Exists(std::string(folder) + "logo.ico")) << folder;
    EXPECT_EQ(tree.Read(std::string(folder) + "logo-v2.ico"), "v2") << folder;
  }

  // Delete every listed file that is still switched on.
  Search("icones\\logo-v2.ico");
  ASSERT_EQ(RowCount(), 2);
  const int kept = RowOf(martin + "logo-v2.ico");
  ASSERT_GE(kept, 0);
  DoubleClickRow(kept);
  Click(kBitBtnDelete);
  EXPECT_EQ(StatusText(1), "1 fichier(s) supprimé(s)");
  EXPECT_FALSE(tree.Exists("Clients/Dupont/icones/logo-v2.ico"));
  EXPECT_TRUE(tree.Exists("Clients/Martin/icones/logo-v2.ico"));
  EXPECT_TRUE(tree.Exists("Modeles/logo.ico"));
  EXPECT_TRUE(tree.Exists("Nouveau/logo-v2.ico"));

  // Every dialog belonged to the main window; no file operation failed.
  EXPECT_TRUE(dialogs.file_errors.empty());
  EXPECT_TRUE(std::all_of(dialogs.owners.begin(), dialogs.owners.end(),
                          [this](HWND owner) { return owner == Window(); }));
}

TEST_F(WindowRoadTest, ACancelledFolderPickerKeepsTheRootAndTheList) {
  tree.Folder("a/icones");
  window.SetSearchRoot(tree.Root());
  Search("icones");
  ASSERT_EQ(RowCount(), 1);
  dialogs.folder_answer.reset();
  ClickHeader();
  EXPECT_EQ(dialogs.folder_titles.size(), 1u);
  EXPECT_EQ(HeaderText(), tree.Root());
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(StatusText(1), "1 dossier(s) trouvé(s)");
}

TEST_F(WindowRoadTest, DoubleClickingWithNothingSelectedChangesNothing) {
  // An empty list.
  SendMessageW(Control(kListView1), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 60));
  Pump();
  EXPECT_EQ(RowCount(), 0);

  tree.Folder("x/icones");
  window.SetSearchRoot(tree.Root());
  Search("icones");
  ASSERT_EQ(RowCount(), 1);
  ListView_SetItemState(Control(kListView1), -1, 0, LVIS_SELECTED);
  SendMessageW(Control(kListView1), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 200));
  Pump();
  EXPECT_EQ(RowImage(0), 1);
  DoubleClickRow(0);
  EXPECT_EQ(RowImage(0), 0);
  DoubleClickRow(0);
  EXPECT_EQ(RowImage(0), 1);
}

TEST_F(WindowRoadTest, DuringTheWalkSearchIsOffAndTheOtherControlsAnswer) {
  for (int i = 0; i < 20; ++i)
    tree.Folder("niveau " + std::to_string(i) + "/icones");
  window.SetSearchRoot(tree.Root());
  std::optional<bool> search_enabled_meanwhile;
  dialogs.while_file_dialog_open = [&] { search_enabled_meanwhile = Enabled(kBitBtnSearch); };
  dialogs.file_answer = L"C:\\source.ico";
  // Clicked while the walk runs: the walk lets the click in at its first folder.
  PostMessageW(Control(kBitBtnSelect), BM_CLICK, 0, 0);
  Search("icones");
  ASSERT_TRUE(search_enabled_meanwhile.has_value()) << "the click waited for the walk's end";
  EXPECT_FALSE(*search_enabled_meanwhile);
  EXPECT_EQ(Text(kLabelFile), "C:\\source.ico");
  EXPECT_EQ(RowCount(), 20);
  EXPECT_TRUE(Enabled(kBitBtnSearch));
}

TEST_F(WindowRoadTest, ClosingDuringTheWalkEndsTheProgramWithoutTouchingTheList) {
  for (int i = 0; i < 20; ++i)
    tree.Folder("niveau " + std::to_string(i) + "/icones");
  window.SetSearchRoot(tree.Root());
  Search("niveau 1");
  const std::size_t listed = window.Form().FoundList().Count();
  ASSERT_EQ(listed, 22u);  // niveau 1 and niveau 10 to 19, each with its icones

  PostMessageW(Window(), WM_CLOSE, 0, 0);
  Search("icones");
  EXPECT_FALSE(IsWindow(Window()));
  EXPECT_EQ(window.Form().FoundList().Count(), listed);
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the message loop is told to end";
}

}  // namespace
}  // namespace oxl::test
