// Several entries in flight leave what one entry after the other leaves: the same files on disk,
// the same questions in the same order, the same failures in the same order, the same count and
// outcome. Each case runs the command twice on two copies of one tree, one entry at a time and
// with entries in flight, and compares everything the user can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "platform/text/path.h"
#include "support/found_lists.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using core::OverwriteAnswer;
using test::TempTree;

constexpr int kSchools = 3;
constexpr int kClasses = 8;

std::string ClassFolder(int school, int klass) {
  return "ecole" + std::to_string(school) + "/classe" + std::to_string(klass);
}

// A school's tree: a public/ folder in each class beside a consignes.odt; some public/ folders
// hold the file a Copy brings already, one holds a folder of that name (a Copy there fails),
// one class holds a second listed file, in the same folder as the first.
void BuildSchools(const TempTree& tree) {
  tree.File("modele/consignes.odt", "nouveau");
  for (int school = 0; school < kSchools; ++school) {
    for (int klass = 0; klass < kClasses; ++klass) {
      const std::string folder = ClassFolder(school, klass);
      tree.File(folder + "/consignes.odt", "ancien " + folder);
      tree.Folder(folder + "/public");
      if (klass % 3 == 1)
        tree.File(folder + "/public/consignes.odt", "déjà " + folder);
    }
  }
  tree.Folder(ClassFolder(1, 5) + "/public/consignes.odt");
  tree.File(ClassFolder(2, 2) + "/Consignes.odt", "seconde");
}

// "f" and the number: a folder of the flat trees below.
std::string Numbered(std::size_t number) {
  std::string name = "f";
  name += std::to_string(number);
  return name;
}

enum class Kind { kCopy, kDelete, kReplace };

// The list each command acts on, in walk order as a search gives it.
search::FoundList ListFor(Kind kind, const TempTree& tree) {
  std::vector<std::string> paths;
  for (int school = 0; school < kSchools; ++school) {
    for (int klass = 0; klass < kClasses; ++klass) {
      const std::string folder = ClassFolder(school, klass);
      if (kind == Kind::kCopy) {
        paths.push_back(platform::IncludeTrailingPathDelimiter(tree.Path(folder + "/public")));
        continue;
      }
      if (kind == Kind::kDelete && klass == 5)  // a folder entry, then a file beside it
        paths.push_back(platform::IncludeTrailingPathDelimiter(tree.Path(folder + "/public")));
      paths.push_back(tree.Path(folder + "/consignes.odt"));
      if (school == 2 && klass == 2)
        paths.push_back(tree.Path(folder + "/Consignes.odt"));
    }
  }
  // An entry gone since the search: its failure comes in its place in the list.
  paths.insert(paths.begin() + 7, tree.Path("ecole9/absent/consignes.odt"));
  return test::ListOf(kind == Kind::kCopy ? search::kFolderImage : search::kFileImage, paths,
                      tree.Root());
}

// Everything in the tree, relative to its root: folders end with "/", files with their content.
std::vector<std::string> Snapshot(const TempTree& tree) {
  std::vector<std::string> entries;
  const fs::path root = tree.FsPath("");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string line = fs::relative(entry.path(), root).generic_string();
    if (entry.is_directory())
      line += "/";
    else
      line += " = " + tree.Read(fs::relative(entry.path(), root).generic_string());
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// The texts the user saw, with the tree's root taken out so that two trees compare.
std::vector<std::string> Relative(std::vector<std::string> texts, const std::string& root) {
  for (std::string& text : texts) {
    for (std::size_t at; (at = text.find(root)) != std::string::npos;)
      text.replace(at, root.size(), "<racine>/");
  }
  return texts;
}

struct SeenRun {
  std::vector<std::string> files;
  std::vector<std::string> questions;
  std::vector<std::string> failures;
  std::string count;
  CommandOutcome outcome;
};

struct Case {
  const char* name;
  Kind kind;
  std::vector<OverwriteAnswer> answers;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

SeenRun RunOnce(const Case& c, std::size_t in_flight) {
  TempTree tree;
  BuildSchools(tree);
  const search::FoundList found = ListFor(c.kind, tree);
  test::CommandView view;
  view.source = tree.Path("modele/consignes.odt");
  view.overwrite_choices.assign(c.answers.begin(), c.answers.end());
  const core::StopSignal& stop = core::StopSignal::Never();
  SeenRun run;
  switch (c.kind) {
    case Kind::kCopy:
      run.outcome = CopyFilesExecute(view, found, stop, in_flight);
      break;
    case Kind::kDelete:
      run.outcome = DeleteFilesExecute(view, found, stop, in_flight);
      break;
    case Kind::kReplace:
      run.outcome = ReplaceFilesExecute(view, found, stop, in_flight);
      break;
  }
  const std::string root = platform::IncludeTrailingPathDelimiter(tree.Root());
  run.files = Snapshot(tree);
  run.questions = Relative(view.overwrite_questions, root);
  run.failures = Relative(view.file_errors, root);
  run.count = view.count_text;
  return run;
}

class InFlight : public ::testing::TestWithParam<Case> {};

TEST_P(InFlight, LeavesWhatOneEntryAfterTheOtherLeaves) {
  const SeenRun one = RunOnce(GetParam(), 1);
  const SeenRun many = RunOnce(GetParam(), kEntriesInFlight);
  EXPECT_EQ(many.files, one.files);
  EXPECT_EQ(many.questions, one.questions);
  EXPECT_EQ(many.failures, one.failures);
  EXPECT_EQ(many.count, one.count);
  EXPECT_EQ(many.outcome.done, one.outcome.done);
  EXPECT_EQ(many.outcome.failed, one.outcome.failed);
  EXPECT_EQ(many.outcome.kept, one.outcome.kept);
  EXPECT_EQ(many.outcome.stopped, one.outcome.stopped);
  // The cases are built to show something: a failure each, and the questions they name.
  EXPECT_FALSE(one.failures.empty());
}

using A = OverwriteAnswer;
const Case kCases[] = {
    {"CopyYesEach", Kind::kCopy, {A::kYes, A::kYes, A::kYes, A::kYes, A::kYes, A::kYes, A::kYes}},
    {"CopyYesThenNo", Kind::kCopy, {A::kYes, A::kNo, A::kYes, A::kNo, A::kNo, A::kYes, A::kNo}},
    {"CopyNoThenYesToAll", Kind::kCopy, {A::kNo, A::kNo, A::kYesToAll}},
    {"CopyNoToAll", Kind::kCopy, {A::kYes, A::kNoToAll}},
    {"Delete", Kind::kDelete, {}},
    {"ReplaceYesEach", Kind::kReplace, {A::kYes, A::kYes, A::kYes}},
    {"ReplaceNo", Kind::kReplace, {A::kNo, A::kNo, A::kNo}},
};

INSTANTIATE_TEST_SUITE_P(Commands, InFlight, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Échap between two entries, not at a question: the entries in flight end, none starts after,
// and what is done is the list's beginning, as if one entry after the other had stopped there.
TEST(InFlightEchap, WhatIsDoneIsTheBeginningOfTheList) {
  TempTree tree;
  tree.File("modele/consignes.odt", "nouveau");
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < 300; ++i) {
    const std::string folder = Numbered(1000 + i);
    tree.Folder(folder);
    paths.push_back(platform::IncludeTrailingPathDelimiter(tree.Path(folder)));
  }
  const search::FoundList found = test::ListOf(search::kFolderImage, paths, tree.Root());
  test::CommandView view;
  view.source = tree.Path("modele/consignes.odt");
  core::StopSignal stop;
  int shown = 0;
  view.on_command_progress = [&] {
    if (++shown == 2)
      stop.Raise();
  };
  const CommandOutcome outcome = CopyFilesExecute(view, found, stop);
  std::size_t done = 0;
  while (done < paths.size() && tree.Exists(Numbered(1000 + done) + "/consignes.odt"))
    ++done;
  for (std::size_t i = done; i < paths.size(); ++i)
    EXPECT_FALSE(tree.Exists(Numbered(1000 + i) + "/consignes.odt")) << i;
  EXPECT_EQ(outcome.done, done);
  EXPECT_EQ(outcome.stopped, done < paths.size());
  EXPECT_EQ(view.count_text, outcome.stopped
                                 ? core::texts::StoppedCount(core::texts::kCopyStopped,
                                                             core::texts::FilesCopied(done))
                                 : core::texts::FilesCopied(done));
}

// Échap while a question is up, every entry asking one: the entries that started meanwhile ask
// nothing more and write nothing, so the files are exactly those of one entry after the other.
TEST(InFlightEchap, AtAQuestionTheEntriesAfterItWriteNothing) {
  const auto run = [](std::size_t in_flight) {
    TempTree tree;
    tree.File("modele/consignes.odt", "nouveau");
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < 40; ++i) {
      const std::string folder = Numbered(10 + i);
      tree.File(folder + "/consignes.odt", "ancien");
      paths.push_back(platform::IncludeTrailingPathDelimiter(tree.Path(folder)));
    }
    test::CommandView view;
    view.source = tree.Path("modele/consignes.odt");
    view.overwrite_answers = {true, false, true, true};
    core::StopSignal stop;
    view.on_question = [&](const std::string&) {
      if (view.overwrite_questions.size() == 2)  // the third question is being asked
        stop.Raise();
    };
    SeenRun result;
    result.outcome = CopyFilesExecute(view, test::ListOf(search::kFolderImage, paths, tree.Root()),
                                      stop, in_flight);
    result.files = Snapshot(tree);
    result.questions =
        Relative(view.overwrite_questions, platform::IncludeTrailingPathDelimiter(tree.Root()));
    result.count = view.count_text;
    return result;
  };
  const SeenRun one = run(1);
  const SeenRun many = run(kEntriesInFlight);
  EXPECT_EQ(one.questions.size(), 3u);
  EXPECT_EQ(many.questions, one.questions);
  EXPECT_EQ(many.files, one.files);
  EXPECT_EQ(many.count,
            core::texts::StoppedCount(core::texts::kCopyStopped, core::texts::FilesCopied(2)));
  EXPECT_EQ(one.count, many.count);
  EXPECT_TRUE(many.outcome.stopped);
  EXPECT_EQ(many.outcome.kept, 1u);
}

}  // namespace
}  // namespace oxl::fileops
