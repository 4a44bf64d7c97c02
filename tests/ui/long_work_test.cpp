// Long work through the window's behaviour: progress shown while a search or a command runs,
// Échap stopping each, one report of a command's failures, an answer "pour tous" holding, and
// the list's keyboard and menu actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/command_view.h"
#include "fileops/leftovers.h"
#include "platform/text/path.h"
#include "support/temp_tree.h"
#include "ui/form_icones.h"

namespace oxl::ui {
namespace {

using core::OverwriteAnswer;
namespace texts = core::texts;

class LongWorkTest : public ::testing::Test {
 protected:
  void SetUp() override { view.root = tree.Root(); }

  // A search that finds the folders a, b and c (filter "site").
  void SearchSites() {
    for (const char* folder : {"site-a", "site-b", "site-c"})
      tree.Folder(folder);
    view.filter = "site";
    form.SearchExecute();
    ASSERT_EQ(form.FoundList().Count(), 3u);
    view.progress_texts.clear();
  }

  // The folder of the found entry `i`, relative to the tree, without its delimiter.
  std::string FolderOf(std::size_t i) const {
    const std::string path(form.FoundList().Path(i));
    return path.substr(tree.Root().size(), path.size() - tree.Root().size() - 1);
  }

  test::TempTree tree;
  test::CommandView view;
  TFormIcones form{view};
};

TEST_F(LongWorkTest, ASearchShowsItsProgressWhileItRunsAndTakesThePartAwayAfter) {
  tree.File("a/b/notes.txt");
  view.filter = ".txt";
  form.SearchExecute();
  ASSERT_GE(view.progress_texts.size(), 2u);
  EXPECT_EQ(view.progress_texts.front(), texts::SearchProgress(1, 0));
  EXPECT_EQ(view.progress_texts.back(), "");
  EXPECT_EQ(view.count_text, texts::FilesFound(1));
}

TEST_F(LongWorkTest, EchapStopsASearchAndLeavesThePreviousListCountAndCommandsAsTheyWere) {
  SearchSites();
  const std::string count_before = view.count_text;
  const auto enabled_before = view.enabled;
  std::vector<std::string> paths_before;
  for (std::size_t i = 0; i < form.FoundList().Count(); ++i)
    paths_before.emplace_back(form.FoundList().Path(i));
  tree.File("site-a/deeper/more/notes.txt");
  view.filter = ".txt";
  view.on_pending = [&] {
    form.EscapePressed();  // Échap handled among the window's events
    return true;
  };
  form.SearchExecute();
  EXPECT_EQ(form.FoundList().Count(), 3u);
  EXPECT_EQ(form.FoundList().Path(0).back(), platform::PathDelim());  // still the folders
  for (std::size_t i = 0; i < paths_before.size(); ++i)
    EXPECT_EQ(form.FoundList().Path(i), paths_before[i]);
  EXPECT_EQ(view.count_text, count_before);
  EXPECT_EQ(view.enabled, enabled_before);
  EXPECT_EQ(view.progress_texts.back(), texts::kSearchStopped);
  // The next search runs again from the start.
  view.on_pending = nullptr;
  form.SearchExecute();
  EXPECT_EQ(view.count_text, texts::FilesFound(1));
  EXPECT_EQ(view.progress_texts.back(), "");
}

TEST_F(LongWorkTest, ACommandShowsHowFarItGotAndEchapStopsItAtTheCurrentEntry) {
  SearchSites();
  tree.File("modele.txt", "new");
  view.source = tree.Path("modele.txt");
  for (std::size_t i = 0; i < 3; ++i)
    tree.File(FolderOf(i) + "/modele.txt", "old");
  // Échap comes while the first entry's question is up: that entry is done. The entries after
  // it may have started meanwhile, but none asks once Échap came, and none writes.
  view.overwrite_answers = {true, true, true};
  view.on_question = [&](const std::string&) { form.EscapePressed(); };
  form.CopyFilesExecute();
  EXPECT_EQ(view.overwrite_questions,
            std::vector<std::string>{tree.Path(FolderOf(0) + "/modele.txt")});
  EXPECT_EQ(view.progress_texts.front(), texts::CommandProgress(0, 3));
  EXPECT_EQ(view.progress_texts.back(), "");
  EXPECT_EQ(tree.Read(FolderOf(0) + "/modele.txt"), "new");
  EXPECT_EQ(tree.Read(FolderOf(1) + "/modele.txt"), "old");
  EXPECT_EQ(tree.Read(FolderOf(2) + "/modele.txt"), "old");
  EXPECT_EQ(view.count_text, texts::StoppedCount(texts::kCopyStopped, texts::FilesCopied(1)));
  EXPECT_TRUE(form.LastCommandOutcome().stopped);
  EXPECT_TRUE(view.enabled.at(core::Command::kCopy));
  // The next command runs from the start again.
  view.on_question = nullptr;
  view.overwrite_answers = {true, true, true};
  form.CopyFilesExecute();
  EXPECT_EQ(view.count_text, texts::FilesCopied(3));
}

TEST_F(LongWorkTest, EchapAtTheOverwriteQuestionStopsTheCommandAndKeepsThatFile) {
  SearchSites();
  tree.File("modele.txt", "new");
  view.source = tree.Path("modele.txt");
  for (std::size_t i = 0; i < 3; ++i)
    tree.File(FolderOf(i) + "/modele.txt", "old");
  // « Oui » to the first question, Échap at the second: not a « Non » after which the third
  // question would come.
  view.overwrite_choices = {OverwriteAnswer::kYes, OverwriteAnswer::kStop, OverwriteAnswer::kYes};
  form.CopyFilesExecute();
  EXPECT_EQ(view.overwrite_questions, (std::vector<std::string>{
                                          tree.Path(FolderOf(0) + "/modele.txt"),
                                          tree.Path(FolderOf(1) + "/modele.txt"),
                                      }));
  EXPECT_EQ(tree.Read(FolderOf(0) + "/modele.txt"), "new");
  EXPECT_EQ(tree.Read(FolderOf(1) + "/modele.txt"), "old");
  EXPECT_EQ(tree.Read(FolderOf(2) + "/modele.txt"), "old");
  EXPECT_EQ(view.count_text, texts::StoppedCount(texts::kCopyStopped, texts::FilesCopied(1)));
  const fileops::CommandOutcome& outcome = form.LastCommandOutcome();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.done, 1u);
  EXPECT_EQ(outcome.kept, 0u);  // stopped at, not kept by a « Non »
  EXPECT_TRUE(view.failure_reports.empty());
  EXPECT_FALSE(test::HasTemporaryFiles(tree.FsPath(FolderOf(1))));
}

TEST_F(LongWorkTest, EchapWhileACommandShowsItsProgressStopsItBeforeTheNextEntry) {
  SearchSites();
  tree.File("modele.txt", "new");
  view.source = tree.Path("modele.txt");
  view.on_command_progress = [&] { form.EscapePressed(); };
  form.CopyFilesExecute();
  EXPECT_EQ(view.count_text, texts::StoppedCount(texts::kCopyStopped, texts::FilesCopied(0)));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_FALSE(tree.Exists(FolderOf(i) + "/modele.txt"));
}

TEST_F(LongWorkTest, TheFailuresOfACommandAreShownInOneReport) {
  for (const char* file : {"a/old.txt", "b/old.txt", "c/old.txt"})
    tree.File(file);
  view.filter = "old.txt";
  form.SearchExecute();
  ASSERT_EQ(form.FoundList().Count(), 3u);
  // Two of them are gone by the time Delete runs: two failures, one report.
  std::vector<std::string> gone;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string path(form.FoundList().Path(i));
    if (path != tree.Path("b/old.txt")) {
      gone.push_back(path);
      std::filesystem::remove(test::FromUtf8(path));
    }
  }
  form.DeleteFilesExecute();
  ASSERT_EQ(view.failure_reports.size(), 1u);
  EXPECT_EQ(view.failure_reports[0].summary, texts::FailureSummary(2, 3));
  ASSERT_EQ(view.failure_reports[0].failures.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NE(view.failure_reports[0].failures[i].find(gone[i]), std::string::npos);
  EXPECT_FALSE(tree.Exists("b/old.txt"));
  // Only the deletion that did its work counts.
  EXPECT_EQ(view.count_text, texts::FilesDeleted(1));
  EXPECT_EQ(form.LastCommandOutcome().done, 1u);
  EXPECT_EQ(form.LastCommandOutcome().failed, 2u);
}

TEST_F(LongWorkTest, AnAnswerForAllHoldsUntilTheCommandEnds) {
  SearchSites();
  tree.File("modele.txt", "new");
  view.source = tree.Path("modele.txt");
  for (const OverwriteAnswer answer : {OverwriteAnswer::kYesToAll, OverwriteAnswer::kNoToAll}) {
    SCOPED_TRACE(answer == OverwriteAnswer::kYesToAll ? "Oui pour tous" : "Non pour tous");
    for (std::size_t i = 0; i < 3; ++i)
      tree.File(FolderOf(i) + "/modele.txt", "old");
    view.overwrite_questions.clear();
    view.overwrite_choices = {answer, OverwriteAnswer::kNo};
    form.CopyFilesExecute();
    EXPECT_EQ(view.overwrite_questions,
              std::vector<std::string>{tree.Path(FolderOf(0) + "/modele.txt")});
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(tree.Read(FolderOf(i) + "/modele.txt"),
                answer == OverwriteAnswer::kYesToAll ? "new" : "old");
    // « Non pour tous » keeps every file: none of them was copied.
    const bool yes = answer == OverwriteAnswer::kYesToAll;
    EXPECT_EQ(view.count_text, texts::FilesCopied(yes ? 3 : 0));
    EXPECT_EQ(form.LastCommandOutcome().kept, yes ? 0u : 3u);
  }
  // A new command asks again.
  view.overwrite_questions.clear();
  view.overwrite_choices = {OverwriteAnswer::kNo, OverwriteAnswer::kNo, OverwriteAnswer::kNo};
  form.CopyFilesExecute();
  EXPECT_EQ(view.overwrite_questions.size(), 3u);
}

TEST_F(LongWorkTest, SpaceAndTheListsMenuActOnEverySelectedEntry) {
  SearchSites();
  view.selected_entries = {0, 2};
  form.ToggleSelectedEntries();
  EXPECT_FALSE(form.FoundList().Active(0));
  EXPECT_TRUE(form.FoundList().Active(1));
  EXPECT_FALSE(form.FoundList().Active(2));
  form.ToggleSelectedEntries();
  EXPECT_EQ(form.FoundList().ActiveCount(), 3u);
  form.CopySelectedPaths();
  EXPECT_EQ(view.clipboard, std::string(form.FoundList().Path(0)) + "\n" +
                                std::string(form.FoundList().Path(2)) + "\n");
  // The menu's first item is the header's folder picker, which opens on the current root.
  view.folder_answer = std::nullopt;
  form.ListView1ColumnClick();
  EXPECT_EQ(view.folder_picker_starts, std::vector<std::string>{tree.Root()});
}

}  // namespace
}  // namespace oxl::ui
