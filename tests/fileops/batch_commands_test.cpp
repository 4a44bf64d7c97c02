// "Copier", "Supprimer" and "Remplacer" over a found list of real entries.
#include "fileops/batch_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "core/texts.h"
#include "fileops/command_view.h"
#include "fileops/leftovers.h"
#include "support/found_lists.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using core::Command;
using test::HasTemporaryFiles;
using test::TempTree;

// Each entry's path and image index.
std::vector<std::pair<std::string, int>> Entries(const search::FoundList& found) {
  // Paths are copied into strings of their own, in list order, so a snapshot taken before a
  // command can be compared with one taken after it. A lost, added or reordered entry shows up as
  // a difference; whether an entry is switched on or off is not recorded.
  std::vector<std::pair<std::string, int>> entries;
  for (std::size_t i = 0; i < found.Count(); ++i)
    entries.emplace_back(std::string(found.Path(i)), found.ImageIndex(i));
  return entries;
}

// A folder entry ends with the platform's separator, so the path of a file in it is plain
// concatenation: FolderEntry(tree, "a") + "modele.txt".
std::string FolderEntry(const TempTree& tree, const std::string& relative) {
  return tree.Path(relative) + std::string(1, fs::path::preferred_separator);
}

// One command over three folders a, b and c: Copy lists the folders, Delete and Replace list the
// file old.txt of each. The source is source/modele.txt.
struct CommandCase {
  const char* name;
  core::Command command;
  // A call through a function pointer cannot use default arguments, so the stop signal and the
  // number of entries in flight are passed each time, where the BatchCommandTree tests call the
  // commands by name with two arguments.
  CommandOutcome (*execute)(core::MainView&, const search::FoundList&, const core::StopSignal&,
                            std::size_t);
  std::string (*count_text)(std::size_t);
  std::string_view stopped;  // what the count says first when the command was stopped
  // Chooses the expectation when no usable source is set: a refusal before anything starts, or a
  // normal run. Only Delete has it false.
  bool needs_source;
  // Whether the command did its work in `folder`, and whether it left it as it was.
  bool (*done)(const TempTree&, const std::string& folder);
  bool (*untouched)(const TempTree&, const std::string& folder);
};

bool OldFileOnly(const TempTree& tree, const std::string& f) {
  return tree.Read(f + "/old.txt") == "old" && !tree.Exists(f + "/modele.txt");
}

// One row per command. Every TEST_P of BatchCommand runs once for each row, so a new row must
// satisfy all of them.
const CommandCase kCommands[] = {
    {"Copy", core::Command::kCopy, CopyFilesExecute, core::texts::FilesCopied,
     core::texts::kCopyStopped, true,
     [](const TempTree& tree, const std::string& f) {
       return tree.Read(f + "/modele.txt") == "new" && tree.Read(f + "/old.txt") == "old";
     },
     OldFileOnly},
    {"Delete", core::Command::kDelete, DeleteFilesExecute, core::texts::FilesDeleted,
     core::texts::kDeleteStopped, false,
     [](const TempTree& tree, const std::string& f) {
       // The folder must outlive its file: Delete here removes the listed entry, not what
       // contained it.
       return !tree.Exists(f + "/old.txt") && tree.Exists(f);
     },
     OldFileOnly},
    {"Replace", core::Command::kReplace, ReplaceFilesExecute, core::texts::FilesReplaced,
     core::texts::kReplaceStopped, true,
     [](const TempTree& tree, const std::string& f) {
       return tree.Read(f + "/modele.txt") == "new" && !tree.Exists(f + "/old.txt");
     },
     OldFileOnly},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.name;
}

class BatchCommand : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    tree.File("source/modele.txt", "new");
    view.source = tree.Path("source/modele.txt");
    // A marker that no command writes. Finding it unchanged after a run proves the count was never
    // touched, which an empty text could not tell from a cleared one.
    view.count_text = "avant";
    // Copy takes folders to copy into, while Delete and Replace take the files they act on, so the
    // same three folders are listed in two ways.
    const bool folders = GetParam().command == core::Command::kCopy;
    found.SetFoundImageIndex(folders ? search::kFolderImage : search::kFileImage);
    std::vector<std::string> paths;
    for (const char* f : {"a", "b", "c"}) {
      tree.File(std::string(f) + "/old.txt", "old");
      paths.push_back(folders ? FolderEntry(tree, f) : tree.Path(std::string(f) + "/old.txt"));
    }
    found.Refill(test::PathsOf(paths));
  }
  CommandOutcome Run() {
    return GetParam().execute(view, found, core::StopSignal::Never(), kEntriesInFlight);
  }

  TempTree tree;
  test::CommandView view;
  search::FoundList found;
};

TEST_P(BatchCommand, ThreeEntriesWithOneOffGiveTwoOperationsAndTheCountTwo) {
  // Switches off the middle entry, b. With a and c left on, two operations are expected, and work
  // on c shows that the loop passes over b instead of ending there.
  found.Toggle(1);
  // Taken after the toggle, so the later comparison covers only what the command itself does to
  // the list. Even Delete must leave its entries listed.
  const auto before = Entries(found);
  const CommandOutcome outcome = Run();
  EXPECT_TRUE(outcome.AllDone());
  EXPECT_EQ(outcome.done, 2u);
  const CommandCase& c = GetParam();
  EXPECT_TRUE(c.done(tree, "a"));
  EXPECT_TRUE(c.untouched(tree, "b"));
  EXPECT_TRUE(c.done(tree, "c"));
  EXPECT_EQ(view.count_text, c.count_text(2));
  // Only its own button, off for the loop and on again after it.
  EXPECT_EQ(view.availability_changes,
            (std::vector<std::pair<core::Command, bool>>{{c.command, false}, {c.command, true}}));
  EXPECT_EQ(Entries(found), before);
  EXPECT_TRUE(view.errors.empty());
  EXPECT_TRUE(view.file_errors.empty());
  for (const char* f : {"a", "b", "c"})
    EXPECT_FALSE(HasTemporaryFiles(tree.FsPath(f)));
}

TEST_P(BatchCommand, AStoppedCommandSaysSoBeforeItsCountAndAnEndedOneDoesNot) {
  // Échap comes as the command first shows its progress, before its first entry starts.
  core::StopSignal stop;
  // The hook raises the signal at each progress update, the first one included, so no entry gets
  // to start and the expected count is 0.
  view.on_command_progress = [&] { stop.Raise(); };
  const CommandCase& c = GetParam();
  const CommandOutcome outcome = c.execute(view, found, stop, kEntriesInFlight);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(view.count_text, core::texts::StoppedCount(c.stopped, c.count_text(0)));
  for (const char* f : {"a", "b", "c"})
    EXPECT_TRUE(c.untouched(tree, f));
  // Échap after the last entry has started stops nothing: the count is the plain one.
  view.on_command_progress = nullptr;
  // The signal is lowered and the hook cleared before the second run; with the hook in place the
  // first progress update would raise it again. The first run changed nothing, so all three
  // entries are still there to handle.
  stop.Lower();
  const CommandOutcome ended = c.execute(view, found, stop, kEntriesInFlight);
  EXPECT_FALSE(ended.stopped);
  EXPECT_EQ(view.count_text, c.count_text(3));
}

TEST_P(BatchCommand, AllEntriesOffGiveNoOperationAndZero) {
  for (std::size_t i = 0; i < found.Count(); ++i)
    found.Toggle(i);
  // A list with every entry off is not treated as an empty one: the button still goes off and on,
  // two changes, where the empty list of the next test gives none.
  const CommandOutcome outcome = Run();
  EXPECT_TRUE(outcome.AllDone());
  EXPECT_EQ(outcome.Handled(), 0u);
  for (const char* f : {"a", "b", "c"})
    EXPECT_TRUE(GetParam().untouched(tree, f));
  EXPECT_EQ(view.count_text, GetParam().count_text(0));
  EXPECT_EQ(view.availability_changes.size(), 2u);  // the loop still ran over the entries
}

TEST_P(BatchCommand, AnEmptyListGivesZeroAndLeavesTheButtonsAlone) {
  found.Clear();
  EXPECT_TRUE(Run().AllDone());
  EXPECT_EQ(view.count_text, GetParam().count_text(0));
  EXPECT_TRUE(view.availability_changes.empty());
  EXPECT_TRUE(view.errors.empty());
}

TEST_P(BatchCommand, WithoutASourceFileOnlyCopyAndReplaceRefuseAndChangeNothing) {
  const CommandCase& c = GetParam();
  // Three ways to have no usable source: none chosen, a file that does not exist, and a folder
  // instead of a file.
  for (const std::string& source :
       {std::string(), tree.Path("source/vanished.txt"), tree.Path("source")}) {
    SCOPED_TRACE(source);
    view.source = source;
    // SetUp runs once per test, not per round, so errors and count are reset by hand. The
    // availability changes are not reset, so for Copy and Replace their emptiness is checked over
    // all rounds so far.
    view.errors.clear();
    view.count_text = "avant";
    const CommandOutcome outcome = Run();
    EXPECT_EQ(outcome.started, !c.needs_source);
    if (c.needs_source) {
      EXPECT_EQ(view.errors, std::vector<std::string>{std::string(core::texts::kChooseFileFirst)});
      EXPECT_EQ(view.count_text, "avant");
      EXPECT_TRUE(view.availability_changes.empty());
      for (const char* f : {"a", "b", "c"})
        EXPECT_TRUE(c.untouched(tree, f));
    } else {
      // Deleted by the first run: the later ones fail on every entry.
      EXPECT_TRUE(view.errors.empty());
      // Only the first round has an empty source, and it finds the three files: count 3. Nothing
      // recreates them, so the two later rounds count 0.
      EXPECT_EQ(view.count_text, c.count_text(source.empty() ? 3 : 0));
    }
  }
  if (!c.needs_source) {
    for (const char* f : {"a", "b", "c"})
      EXPECT_TRUE(c.done(tree, f));
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, BatchCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                           // The row's name becomes the last part of the test's name, so it must
                           // be unique and made of characters GoogleTest accepts there, such as
                           // letters and digits.
                           return std::string(param.param.name);
                         });

class BatchCommandTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("source/modele.txt", "new");
    view.source = tree.Path("source/modele.txt");
  }
  // As a search of the tree's root would leave the list.
  void List(std::uint8_t kind, const std::vector<std::string>& paths) {
    // Both the list's kind and its search root are set anew at each call, so a test may call this
    // again for a second round with the same paths.
    found.SetFoundImageIndex(kind);
    found.SetSearchRoot(tree.Root());
    found.Refill(test::PathsOf(paths));
  }

  TempTree tree;
  test::CommandView view;
  search::FoundList found;
};

TEST_F(BatchCommandTree, CopyAppendsTheSourcesNameToTheFolderEntryAndMakesNoSubfolder) {
  tree.Folder("a");
  // The folder new/chain does not exist yet; only a is made beforehand.
  List(search::kFolderImage, {FolderEntry(tree, "a"), FolderEntry(tree, "new/chain")});
  EXPECT_TRUE(CopyFilesExecute(view, found).AllDone());
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
  EXPECT_TRUE(fs::is_regular_file(tree.FsPath("a/modele.txt")));
  // Exactly one entry in a rules out both a subfolder named after the source and a leftover
  // temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.FsPath("a")), fs::directory_iterator()), 1);
  EXPECT_EQ(tree.Read("new/chain/modele.txt"), "new");  // a missing folder is created
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(2));
}

TEST_F(BatchCommandTree, CopyIntoTheSourcesOwnFolderReportsTheSameFileAndKeepsIt) {
  tree.Folder("a");
  // The folder that fails comes first, so the copy made in a shows that one failure does not end
  // the loop.
  List(search::kFolderImage, {FolderEntry(tree, "source"), FolderEntry(tree, "a")});
  const CommandOutcome outcome = CopyFilesExecute(view, found);
  EXPECT_EQ(outcome.failed, 1u);
  EXPECT_EQ(outcome.done, 1u);
  EXPECT_EQ(tree.Read("source/modele.txt"), "new");
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
  EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::CopyOntoItself(
                                  view.source, FolderEntry(tree, "source") + "modele.txt")});
  EXPECT_EQ(view.count_text, core::texts::FilesCopied(1));  // the one copy made
}

TEST_F(BatchCommandTree, OnlyEntriesListedAsFoldersAreRemovedAsFolderTrees) {
  tree.File("x/inside/f.txt");
  // The list's kind says file, yet the path ends with a separator. The whole tree going shows that
  // the path's ending marks an entry as a folder, not the image index.
  List(search::kFileImage, {FolderEntry(tree, "x")});
  EXPECT_TRUE(DeleteFilesExecute(view, found).AllDone());
  EXPECT_FALSE(tree.Exists("x"));
  EXPECT_TRUE(view.file_errors.empty());
}

TEST_F(BatchCommandTree, AListedFileThatHasBecomeAFolderIsNeverDeletedWithWhatItHolds) {
  // Creating precious.txt makes old.txt a folder. Its listed path has no trailing separator, so it
  // still counts as a file entry.
  tree.File("y/old.txt/precious.txt", "keep");  // listed as a file, a folder by now
  tree.File("z/old.txt", "old");
  const std::vector<std::string> paths = {tree.Path("y/old.txt"), tree.Path("z/old.txt")};
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "Remplacer" : "Supprimer");
    view.file_errors.clear();
    // The Delete round removes this file, so it is written again for the Replace round. y needs no
    // such step, as neither command may change it.
    tree.File("z/old.txt", "old");
    List(search::kFileImage, paths);
    const CommandOutcome outcome =
        replace ? ReplaceFilesExecute(view, found) : DeleteFilesExecute(view, found);
    EXPECT_EQ(outcome.failed, 1u);
    EXPECT_EQ(outcome.done, 1u);
    EXPECT_EQ(tree.Read("y/old.txt/precious.txt"), "keep");
    // Replace must notice the folder before it leaves a copy beside it; a failed entry adds
    // nothing.
    EXPECT_FALSE(tree.Exists("y/modele.txt"));
    EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("y")));
    EXPECT_EQ(view.file_errors, std::vector<std::string>{core::texts::NowAFolder(paths[0])});
    EXPECT_FALSE(tree.Exists("z/old.txt"));  // the loop went on
    EXPECT_EQ(view.count_text,
              replace ? core::texts::FilesReplaced(1) : core::texts::FilesDeleted(1));
  }
  EXPECT_EQ(tree.Read("z/modele.txt"), "new");
}

TEST_F(BatchCommandTree, DeletedEntriesStayListedAndASecondDeleteFailsOnEachOfThem) {
  tree.File("a/old.txt");
  tree.File("b/old.txt");
  List(search::kFileImage, {tree.Path("a/old.txt"), tree.Path("b/old.txt")});
  EXPECT_TRUE(DeleteFilesExecute(view, found).AllDone());
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(2));
  // The list still holds both paths, but their files are gone, so each entry fails. The count
  // covers this run alone and drops from 2 to 0.
  const CommandOutcome again = DeleteFilesExecute(view, found);
  EXPECT_EQ(again.failed, 2u);
  EXPECT_EQ(found.Count(), 2u);
  EXPECT_EQ(view.count_text, core::texts::FilesDeleted(0));
  EXPECT_TRUE(tree.Exists("a") && tree.Exists("b"));
}

TEST_F(BatchCommandTree, ReplaceUnderTheSameNameTakesTheListedFilesPlace) {
  tree.File("a/modele.txt", "old");
  // The copy's destination is the listed file itself, so there is no second file whose loss would
  // need a question.
  List(search::kFileImage, {tree.Path("a/modele.txt")});
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
  EXPECT_TRUE(view.overwrite_questions.empty());  // replacing it is the command itself
  EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("a")));
}

TEST_F(BatchCommandTree, ReplaceLeavesTheSourceItselfAndReplacesEveryOtherEntry) {
  tree.File("a/old.txt", "old");
  tree.File("b/old.txt", "old");
  const std::string delimiter(1, fs::path::preferred_separator);
  // The source is listed twice, once with a "." step in its path. Comparing the path texts would
  // miss the second spelling, and replacing that entry could destroy the source needed for b,
  // which comes last.
  List(search::kFileImage,
       {tree.Path("a/old.txt"), view.source,
        tree.Path("source") + delimiter + "." + delimiter + "modele.txt", tree.Path("b/old.txt")});
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  EXPECT_EQ(tree.Read("source/modele.txt"), "new");
  for (const char* f : {"a", "b"}) {
    EXPECT_EQ(tree.Read(std::string(f) + "/modele.txt"), "new");
    EXPECT_FALSE(tree.Exists(std::string(f) + "/old.txt"));
  }
  // Entries that are the source itself count as done although they are left alone: a, b and the
  // two spellings make 4.
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(4));
  EXPECT_TRUE(view.file_errors.empty());
}

TEST_F(BatchCommandTree, ReplaceAsksBeforeItReplacesAFileOfTheSourcesName) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // Both files are written again each round, so "yes" starts from the same state as "no" did.
    tree.File("a/old.txt", "old");
    tree.File("a/modele.txt", "other");
    List(search::kFileImage, {tree.Path("a/old.txt")});
    view.overwrite_questions.clear();
    view.availability_at_questions.clear();
    view.overwrite_answers = {yes};
    const CommandOutcome outcome = ReplaceFilesExecute(view, found);
    EXPECT_EQ(outcome.done, yes ? 1u : 0u);
    // A refused overwrite is neither done nor failed; it has a count of its own.
    EXPECT_EQ(outcome.kept, yes ? 0u : 1u);
    EXPECT_EQ(view.overwrite_questions, std::vector<std::string>{tree.Path("a/modele.txt")});
    ASSERT_EQ(view.availability_at_questions.size(), 1u);
    // The button is already off while the question is open. The lookup uses at(), which throws if
    // the command's state was never recorded.
    EXPECT_FALSE(view.availability_at_questions[0].at(core::Command::kReplace));
    EXPECT_EQ(tree.Read("a/modele.txt"), yes ? "new" : "other");
    EXPECT_EQ(tree.Exists("a/old.txt"), !yes);  // "no" leaves the whole entry as it was
    EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("a")));
    EXPECT_EQ(view.count_text, core::texts::FilesReplaced(yes ? 1 : 0));
  }
}

TEST_F(BatchCommandTree, ReplaceWhoseCopyFailsKeepsTheListedFileAndLeavesNothingBehind) {
  tree.File("a/old.txt", "old");
  tree.File("a/modele.txt", "other");
  tree.File("a/b/old.txt", "old");
  List(search::kFileImage, {tree.Path("a/old.txt"), tree.Path("a/b/old.txt")});
  // The source vanishes after the command checked it, while the first entry is being handled;
  // the second lies below the first one's folder, so it starts only after the first ended.
  view.on_question = [&](const std::string&) { fs::remove(tree.FsPath("source/modele.txt")); };
  // One answer is enough: a/b holds no modele.txt, so only the first entry asks. Saying yes takes
  // that entry on to the copy, which then finds the source gone.
  view.overwrite_answers = {true};
  const CommandOutcome outcome = ReplaceFilesExecute(view, found);
  EXPECT_EQ(outcome.failed, 2u);
  EXPECT_EQ(tree.Read("a/old.txt"), "old");
  // The user agreed to lose this file, yet it must survive, because no new copy arrived to take
  // its place.
  EXPECT_EQ(tree.Read("a/modele.txt"), "other");
  EXPECT_EQ(tree.Read("a/b/old.txt"), "old");
  EXPECT_FALSE(tree.Exists("a/b/modele.txt"));
  EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("a")));
  EXPECT_FALSE(HasTemporaryFiles(tree.FsPath("a/b")));
  EXPECT_EQ(view.count_text, core::texts::FilesReplaced(0));
}

}  // namespace
}  // namespace oxl::fileops
