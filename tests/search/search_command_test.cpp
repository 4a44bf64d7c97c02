/*
 * Runs SearchExecute over a real temporary folder tree and checks what it leaves in the view,
 * which records texts, errors and command states, and in the list of found entries. A test usually
 * builds its tree, searches, then reads both back. As both outlive a single search, a second one
 * shows what gets replaced and what is left alone. The on_pending callback runs during the walk,
 * so some tests use it to act in mid-search or to stop the walk.
 */
#include "search/search_command.h"

#include <gtest/gtest.h>

#include "platform/text/path.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::search {
namespace {

using core::Command;

class SearchCommandTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the tree already has its root; a test may still
  // point the view elsewhere before searching.
  SearchCommandTest() { view.root = tree.Root(); }

  // The filter travels through the view, since SearchExecute takes no filter of its own.
  void Search(const std::string& filter) {
    view.filter = filter;
    SearchExecute(view, found);
  }
  bool Enabled(core::Command c) const { return view.enabled.at(c); }
  // Found folders end with a path delimiter, which a bare tree path lacks.
  std::string FolderEntry(const std::string& relative) const {
    return tree.Path(relative) + platform::PathDelim();
  }

  test::TempTree tree;
  test::RecordingView view;
  FoundList found;
};

TEST_F(SearchCommandTest, EmptyFilterShowsTheMessageAndChangesNothing) {
  tree.Folder("abc");
  // A marker text, so that a count left alone can be told from one rewritten.
  view.count_text = "earlier";
  Search("");
  EXPECT_EQ(view.errors, std::vector<std::string>{"Choisir un filtre de recherche au préalable"});
  EXPECT_EQ(view.count_text, "earlier");
  EXPECT_EQ(found.FoundImageIndex(), 0);
  EXPECT_EQ(view.pending_calls, 0);
  EXPECT_TRUE(Enabled(core::Command::kSearch));
}

TEST_F(SearchCommandTest, FolderSearchListsFoldersAndOffersCopyOnly) {
  tree.Folder("projets/abc");
  // Its path holds "abc" too, so a count of one shows that a folder search leaves files out.
  tree.File("projets/abc.txt");
  Search("abc");
  EXPECT_EQ(found.FoundImageIndex(), kFolderImage);
  ASSERT_EQ(found.Count(), 1u);
  EXPECT_EQ(found.Path(0), FolderEntry("projets/abc"));
  EXPECT_EQ(found.ImageIndex(0), kFolderImage);
  EXPECT_EQ(view.count_text, "1 dossier(s) trouvé(s)");
  EXPECT_TRUE(Enabled(core::Command::kCopy));
  EXPECT_FALSE(Enabled(core::Command::kDelete));
  EXPECT_FALSE(Enabled(core::Command::kReplace));
  EXPECT_TRUE(Enabled(core::Command::kSearch));
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(SearchCommandTest, FileSearchListsFilesAndOffersDeleteAndReplaceOnly) {
  tree.File("a/notes.txt");
  tree.File("b/notes.txt");
  tree.File("b/other.doc");
  Search("notes.txt");
  EXPECT_EQ(found.FoundImageIndex(), kFileImage);
  EXPECT_EQ(found.Count(), 2u);
  EXPECT_EQ(view.count_text, "2 fichier(s) trouvé(s)");
  EXPECT_FALSE(Enabled(core::Command::kCopy));
  EXPECT_TRUE(Enabled(core::Command::kDelete));
  EXPECT_TRUE(Enabled(core::Command::kReplace));
}

TEST_F(SearchCommandTest, DotChoosesFileModeEvenInAFolderNameAndSpacesChooseFolderMode) {
  tree.Folder("outil 2.1/sous dossier");
  // Neither "2.1" nor a dot is in this file's own name: it is found through its folder, because
  // the filter is matched against the whole path.
  tree.File("outil 2.1/lisez-moi");
  Search("2.1");  // meant as a folder, yet a dot means files
  EXPECT_EQ(found.FoundImageIndex(), kFileImage);
  EXPECT_EQ(view.count_text, "1 fichier(s) trouvé(s)");

  Search(" ");  // not empty: folders whose path holds a space
  EXPECT_TRUE(view.errors.empty());
  EXPECT_EQ(found.FoundImageIndex(), kFolderImage);
  // The root's own path may hold a space too; at least these two are found.
  EXPECT_GE(found.Count(), 2u);
  EXPECT_EQ(found.Path(0), FolderEntry("outil 2.1"));
}

TEST_F(SearchCommandTest, FolderSearchAfterFileSearchNeverLeavesDeleteOnFolders) {
  tree.File("dossier/fichier.txt");
  Search("fichier.txt");
  ASSERT_TRUE(Enabled(core::Command::kDelete));
  Search("dossier");
  EXPECT_TRUE(Enabled(core::Command::kCopy));
  EXPECT_FALSE(Enabled(core::Command::kDelete));
  EXPECT_FALSE(Enabled(core::Command::kReplace));
}

TEST_F(SearchCommandTest, SearchFindingNothingEmptiesTheListAndTurnsEverythingOff) {
  tree.File("a/x.txt");
  Search("x.txt");
  // The second search then has to clear a list whose entry was switched off.
  found.Toggle(0);
  Search("nothing-like-this");
  EXPECT_EQ(found.Count(), 0u);
  EXPECT_EQ(found.FoundImageIndex(), kFolderImage);
  EXPECT_EQ(view.count_text, "0 dossier(s) trouvé(s)");
  EXPECT_FALSE(Enabled(core::Command::kCopy));
  EXPECT_FALSE(Enabled(core::Command::kDelete));
  EXPECT_FALSE(Enabled(core::Command::kReplace));
  EXPECT_TRUE(Enabled(core::Command::kSearch));
}

TEST_F(SearchCommandTest, MissingRootFindsNothingWithoutAMessage) {
  view.root = tree.Path("gone");
  Search("x.txt");
  EXPECT_EQ(view.count_text, "0 fichier(s) trouvé(s)");
  EXPECT_TRUE(view.errors.empty());
  EXPECT_FALSE(Enabled(core::Command::kDelete));
}

TEST_F(SearchCommandTest, FirstEntryVanishedLeavesItsCommandsOff) {
  tree.File("a/x.txt");
  tree.File("b/x.txt");
  // The files disappear during the walk, once their folders may have been read. Only the files:
  // on Windows a folder that the walk's readers still hold open cannot be removed.
  view.on_pending = [this] {
    // The error_code form does not throw, and removing a file already gone is harmless if the
    // callback runs again.
    std::error_code gone;
    std::filesystem::remove(tree.FsPath("a/x.txt"), gone);
    std::filesystem::remove(tree.FsPath("b/x.txt"), gone);
    return true;
  };
  Search("x.txt");
  // The number found is not checked, as it depends on whether a folder was read before its file
  // vanished; the commands must be off either way.
  EXPECT_FALSE(Enabled(core::Command::kDelete));
  EXPECT_FALSE(Enabled(core::Command::kReplace));
  EXPECT_FALSE(Enabled(core::Command::kCopy));
}

TEST_F(SearchCommandTest, DuringTheWalkSearchIsOffAndTheOldListStaysUsable) {
  tree.File("one/x.txt");
  Search("x.txt");
  ASSERT_EQ(found.Count(), 1u);
  tree.File("two/y.txt");
  // Without this flag the expectations inside the callback would pass unnoticed if it never ran.
  bool checked = false;
  view.on_pending = [&] {
    EXPECT_FALSE(Enabled(core::Command::kSearch));
    EXPECT_EQ(found.Count(), 1u);  // still the previous results
    found.Toggle(0);               // a double-click in the middle of the walk
    EXPECT_EQ(view.count_text, "1 fichier(s) trouvé(s)");
    checked = true;
    return true;
  };
  Search("y.txt");
  EXPECT_TRUE(checked);
  EXPECT_EQ(found.Path(0), tree.Path("two/y.txt"));
  EXPECT_EQ(found.ImageIndex(0), kFileImage);  // a new search makes every entry active
  EXPECT_TRUE(Enabled(core::Command::kSearch));
}

TEST_F(SearchCommandTest, ClosingTheWindowStopsTheWalkAndLeavesTheListAlone) {
  tree.File("a/x.txt");
  Search("x.txt");
  tree.File("b/x.txt");
  view.on_pending = [] { return false; };
  // The first search may have counted calls of its own.
  view.pending_calls = 0;
  view.count_text = "before";
  Search("x.txt");
  // One refusal is enough: the walk does not ask again.
  EXPECT_EQ(view.pending_calls, 1);
  EXPECT_EQ(view.count_text, "before");
  // A refilled list would hold two entries, as b/x.txt matches as well.
  EXPECT_EQ(found.Count(), 1u);
}

}  // namespace
}  // namespace oxl::search
