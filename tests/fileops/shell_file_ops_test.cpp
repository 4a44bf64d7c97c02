// The three primitives on real trees: what every platform must do.
#include "fileops/shell_file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/texts.h"
#include "fileops/replace_file.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

TEST(ShellDeletePath, RemovesAFileAndAFolderWithAllItHoldsWithoutAQuestion) {
  TempTree tree;
  tree.File("keep.txt");
  tree.File("lone.txt");
  tree.File("site/a.txt");
  // The tree mixes a dot-named folder, a nested chain and, below, an empty folder, so a delete
  // that handles only plain files at the first level would leave site behind.
  tree.File("site/.cache/b.bin");
  tree.File("site/deep/er/c.txt");
  tree.Folder("site/empty");
  test::RecordingView view;
  EXPECT_EQ(ShellDeletePath(view, tree.Path("lone.txt")), EntryOutcome::kDone);
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site") + "/"),
            EntryOutcome::kDone);  // as a folder entry is listed
  EXPECT_FALSE(tree.Exists("lone.txt"));
  EXPECT_FALSE(tree.Exists("site"));
  EXPECT_TRUE(tree.Exists("keep.txt"));
  EXPECT_TRUE(view.overwrite_questions.empty());
  EXPECT_TRUE(view.file_errors.empty());
  EXPECT_TRUE(view.errors.empty());
}

TEST(ShellDeletePath, AMissingPathIsAFailureThatTouchesNothingElse) {
  TempTree tree;
  tree.File("other.txt");
  test::RecordingView view;
  // Only the outcome is checked here, not whether a report reaches the view.
  EXPECT_EQ(ShellDeletePath(view, tree.Path("gone.txt")), EntryOutcome::kFailed);
  EXPECT_TRUE(tree.Exists("other.txt"));
}

TEST(ShellCopyFile, CreatesTheMissingFolderChainFirstAndAsksNothing) {
  TempTree tree;
  tree.File("modele.txt", "contenu");
  test::RecordingView view;
  // Neither new nor new/deeper exists yet, so the copy has to make both levels before it can write
  // the file.
  EXPECT_EQ(ShellCopyFile(view, tree.Path("modele.txt"), tree.Path("new/deeper/modele.txt")),
            EntryOutcome::kDone);
  EXPECT_EQ(tree.Read("new/deeper/modele.txt"), "contenu");
  EXPECT_EQ(tree.Read("modele.txt"), "contenu");
  EXPECT_TRUE(view.overwrite_questions.empty());
  EXPECT_TRUE(view.file_errors.empty());
}

TEST(ShellCopyFile, OntoTheSourceItselfIsReportedAndNeverTruncatesIt) {
  TempTree tree;
  tree.File("dir/modele.txt", "contenu");
  const std::string source = tree.Path("dir/modele.txt");
  const std::string delimiter(1, fs::path::preferred_separator);
  // Four spellings of one file: the source's own text, then dir/./modele.txt, a doubled delimiter,
  // and dir/../dir/modele.txt. Comparing the two strings would catch only the first.
  for (const std::string& dest :
       {source, tree.Path("dir") + delimiter + "." + delimiter + "modele.txt",
        tree.Path("dir") + delimiter + delimiter + "modele.txt",
        tree.Path("dir/../dir/modele.txt")}) {
    SCOPED_TRACE(dest);
    test::RecordingView view;
    EXPECT_EQ(ShellCopyFile(view, source, dest), EntryOutcome::kFailed);
    EXPECT_EQ(tree.Read("dir/modele.txt"), "contenu");
    // The expected message is built from dest as spelled in this round, so the report must carry
    // the path it was given, not a normalised one.
    EXPECT_EQ(view.file_errors,
              std::vector<std::string>{core::texts::CopyOntoItself(source, dest)});
    EXPECT_TRUE(view.overwrite_questions.empty());
  }
  // After all four attempts dir still holds one entry, so no working copy was left beside the
  // source.
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.FsPath("dir")), fs::directory_iterator()), 1);
}

// Replace says what it did with the entry as the two others do: done, kept on a « Non », or
// failed with its report.
TEST(ReplaceWithSource, ReturnsWhatItDidWithTheEntry) {
  TempTree tree;
  tree.File("modele.txt", "new");
  tree.File("done/old.txt", "old");
  tree.File("kept/old.txt", "old");
  tree.File("kept/modele.txt", "theirs");
  tree.Folder("failed/old.txt");  // a folder has taken the listed file's place
  const std::string source = tree.Path("modele.txt");
  struct Case {
    const char* entry;
    EntryOutcome outcome;
    const char* left;  // what the folder's modele.txt holds afterwards
  };
  // The cases share one tree and run in order. The last one names the source itself as the entry
  // to replace, and it must still hold "new" afterwards.
  for (const Case& c : {Case{"done/old.txt", EntryOutcome::kDone, "new"},
                        Case{"kept/old.txt", EntryOutcome::kKept, "theirs"},
                        Case{"failed/old.txt", EntryOutcome::kFailed, nullptr},
                        Case{"modele.txt", EntryOutcome::kDone, "new"}}) {
    SCOPED_TRACE(c.entry);
    test::RecordingView view;
    // Every case gets the same refusal, yet only kept/ has another file already under the source's
    // name, so only there does it decide the outcome.
    view.overwrite_answers = {false};
    EXPECT_EQ(ReplaceWithSource(view, source, tree.Path(c.entry)), c.outcome);
    EXPECT_EQ(view.file_errors.empty(), c.outcome != EntryOutcome::kFailed);
    const std::string folder = fs::path(c.entry).parent_path().generic_string();
    // For done/old.txt this gives done/modele.txt; for modele.txt the parent is empty, and no
    // slash may be put in front.
    const std::string left = (folder.empty() ? "" : folder + "/") + "modele.txt";
    if (c.left != nullptr)
      EXPECT_EQ(tree.Read(left), c.left);
    else
      EXPECT_FALSE(tree.Exists(left));
  }
  // A refusal spares the listed file as well as the one that held the name.
  EXPECT_EQ(tree.Read("kept/old.txt"), "old");
  EXPECT_TRUE(fs::is_directory(tree.FsPath("failed/old.txt")));
}

}  // namespace
}  // namespace oxl::fileops
