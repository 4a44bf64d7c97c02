// What a run cut off leaves under the program's own names, and what the next search and command
// in that folder do with it, on a real tree: an unfinished copy goes, an old file or a whole copy
// takes its name back, a copy found beside the old file of its step takes the name, and the files
// of a run that may still be working, or of another machine, are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/own_names.h"
#include "fileops/batch_commands.h"
#include "fileops/dry_run.h"
#include "platform/fileops/run_identity.h"
#include "platform/text/path.h"
#include "support/found_lists.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "support/walk.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;
using core::OwnNameKind;

// A run of this machine that has ended (no process has that number), one that is working (this
// one), and one of another machine.
std::string EndedRun() {
  return platform::ThisRunTag().substr(0, 6) + "7ffffff0" + "00";
}
std::string OtherMachinesRun() {
  std::string tag = platform::ThisRunTag();
  tag[0] = tag[0] == 'f' ? '0' : 'f';
  return tag;
}

struct Left {
  OwnNameKind kind;
  const char* content;
};

struct Case {
  const char* what;
  std::string run;
  std::vector<Left> left;        // one step's files, with one nonce
  const char* name_holds;        // A.txt before, or nullptr
  bool listed;                   // the search lists a/A.txt
  const char* name_holds_after;  // A.txt once a Copy that keeps existing files has run
  std::size_t own_after;         // the program's files still there
};

TEST(Leftovers, TheNextSearchAndCommandPutRightWhatAnEndedRunLeftAndNothingElse) {
  const Case cases[] = {
      {"a whole copy beside its old file, the name free",
       EndedRun(),
       {{OwnNameKind::kUnfinished, "nouveau"}, {OwnNameKind::kOldFile, "ancien"}},
       nullptr,
       true,
       "nouveau",
       0},
      {"a whole copy beside its old file, the name holding a part",
       EndedRun(),
       {{OwnNameKind::kUnfinished, "nouveau"}, {OwnNameKind::kOldFile, "ancien"}},
       "nou",
       true,
       "nouveau",
       0},
      {"the old file alone, the name free",
       EndedRun(),
       {{OwnNameKind::kOldFile, "ancien"}},
       nullptr,
       true,
       "ancien",
       0},
      {"the old file alone, the copy in place",
       EndedRun(),
       {{OwnNameKind::kOldFile, "ancien"}},
       "nouveau",
       true,
       "nouveau",
       0},
      {"an unfinished copy",
       EndedRun(),
       {{OwnNameKind::kUnfinished, "nouv"}},
       "ancien",
       true,
       "ancien",
       0},
      {"a whole copy waiting for a free name",
       EndedRun(),
       {{OwnNameKind::kWholeCopy, "nouveau"}},
       nullptr,
       true,
       "nouveau",
       0},
      {"a run still working",
       platform::ThisRunTag(),
       {{OwnNameKind::kUnfinished, "nouveau"}, {OwnNameKind::kOldFile, "ancien"}},
       nullptr,
       false,
       "source",
       2},
      {"another machine's run",
       OtherMachinesRun(),
       {{OwnNameKind::kOldFile, "ancien"}},
       nullptr,
       false,
       "source",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempTree tree;
    tree.File("modele/A.txt", "source");
    tree.Folder("a");
    for (const Left& left : c.left)
      tree.File("a/" + core::OwnNameFor("A.txt", left.kind, c.run, "abc123"), left.content);
    if (c.name_holds != nullptr)
      tree.File("a/A.txt", c.name_holds);
    const Names listed = test::FilesFound(tree.Root(), "A.txt");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), tree.Path("a/A.txt")),
              c.listed || c.name_holds != nullptr ? 1 : 0);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& path) {
                              return core::IsOwnName(platform::ExtractFileName(path));
                            }),
              0);

    // The dry run names what the command does: it keeps a file that it gives its name back.
    const std::string folder = platform::IncludeTrailingPathDelimiter(tree.Path("a"));
    const std::vector<PlannedChange> plan =
        PlanCopy(tree.Path("modele/A.txt"), folder, ExistingFiles::kKeep);
    ASSERT_EQ(plan.size(), 1u);
    const bool given_back = std::string(c.name_holds_after) != "source";
    EXPECT_EQ(plan.front().change, given_back ? Change::kKeep : Change::kWrite);
    const std::vector<PlannedChange> replace_plan =
        PlanReplace(tree.Path("modele/A.txt"), tree.Path("a/A.txt"), ExistingFiles::kOverwrite);
    ASSERT_EQ(replace_plan.size(), 1u);
    EXPECT_EQ(replace_plan.front().change, given_back ? Change::kOverwrite : Change::kWrite);
    EXPECT_EQ(tree.Names("a").size(), c.left.size() + (c.name_holds != nullptr ? 1 : 0))
        << "the dry runs changed nothing";

    test::RecordingView view;
    view.source = tree.Path("modele/A.txt");  // any question about A.txt is answered "no"
    const CommandOutcome outcome =
        CopyFilesExecute(view, test::ListOf(search::kFolderImage, {folder}, tree.Root()));
    EXPECT_EQ(outcome.failed, 0u) << ::testing::PrintToString(view.file_errors);
    EXPECT_EQ(tree.Read("a/A.txt"), c.name_holds_after);
    Names own;
    for (const std::string& name : tree.Names("a")) {
      if (core::IsOwnName(name))
        own.push_back(name);
    }
    EXPECT_EQ(own.size(), c.own_after) << ::testing::PrintToString(own);
  }
}

}  // namespace
}  // namespace oxl::fileops
