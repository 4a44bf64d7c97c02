// Replace and Copy on a real SMB share (support/smb_share.h). Its server ignores letter case, its
// client makes up an identity for each spelling of a name and carries out a rename over a file as
// a removal then a rename: no file may be lost to either, and no copy left half-way by an earlier
// run may stay or pass anything on.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/stop_signal.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/command_view.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"
#include "search/found_list.h"
#include "support/found_lists.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;

class ReplaceOnShare : public test::SmbShareTest {
 protected:
  // Two folders of the share holding consignes.odt, listed as a search for "consignes.odt"
  // lists them; the user answers yes to any question.
  void TwoListedFiles() {
    for (const char* folder : {"a", "b"})
      share().File(std::string(folder) + "/consignes.odt", std::string("ancien ") + folder);
    found = test::ListOf(search::kFileImage,
                         {share().Path("a/consignes.odt"), share().Path("b/consignes.odt")},
                         share().Root());
    view.overwrite_answers = {true, true};
  }

  void Source(const std::string& name) {
    elsewhere.File("modeles/" + name, "nouveau");
    view.source = elsewhere.Path("modeles/" + name);
  }

  // Each folder holds the source under its name, and nothing else. Where the client refuses
  // every rename (Wine over smbnetfs), the file holds the source under the listed spelling.
  void ExpectEachFolderHolds(const std::string& name) {
    EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
    EXPECT_EQ(view.count_text, core::texts::FilesReplaced(2));
    for (const char* folder : {"a", "b"}) {
      SCOPED_TRACE(folder);
      const Names names = ServedNames(folder);
      ASSERT_EQ(names.size(), 1u) << ::testing::PrintToString(names);
      EXPECT_EQ(platform::AnsiUpperCase(names.front()), platform::AnsiUpperCase(name));
      if (RenamesWork()) {
        EXPECT_EQ(names.front(), name);
      }
      EXPECT_EQ(share().Read(std::string(folder) + "/" + name), "nouveau");
    }
  }

  // Whether the client carries out renames on the share: it does on Linux; Wine over smbnetfs
  // refuses every one.
  bool RenamesWork() {
    share().File("essai-avant.txt");
    const bool renamed = !platform::RenameEntry(share().Path("essai-avant.txt"),
                                                share().Path("essai-apres.txt"), false);
    EXPECT_FALSE(
        platform::RemoveFile(share().Path(renamed ? "essai-apres.txt" : "essai-avant.txt")));
    return renamed;
  }

  test::TempTree elsewhere;
  test::CommandView view;
  search::FoundList found;
};

TEST_F(ReplaceOnShare, ASourceOfAnotherLetterCaseTakesEachListedFilesPlaceUnderItsName) {
  TwoListedFiles();
  Source("Consignes.odt");
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  ExpectEachFolderHolds("Consignes.odt");
}

TEST_F(ReplaceOnShare, ASourceOfTheSameNameTakesEachListedFilesPlace) {
  TwoListedFiles();
  Source("consignes.odt");
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  ExpectEachFolderHolds("consignes.odt");
}

// A copy that an earlier version could not finish, listed as its search listed it, and names
// that only look alike: beside the file it belongs to, the leftover goes, nothing else does.
TEST_F(ReplaceOnShare, ACopyLeftUnfinishedByAnEarlierRunGoesAndNothingElseOfItsLook) {
  const Names kept = {".~autre.odt.0123456789ab.tmp", ".~consignes.odt.0123456789ab.tmp.odt",
                      ".~consignes.odt.tmp", "consignes.odt"};
  // Written through the share's client, as the earlier run wrote them.
  for (const std::string& name : kept)
    share().File("a/" + name, "garde");
  share().File("a/.~consignes.odt.0123456789ab.tmp", "moitié");
  share().File("b/.~consignes.odt.fedcba987654.tmp", "moitié");
  Source("consignes.odt");
  const CommandOutcome replaced =
      ReplaceFilesExecute(view, test::ListOf(search::kFileImage,
                                             {share().Path("a/.~consignes.odt.0123456789ab.tmp"),
                                              share().Path("a/consignes.odt")},
                                             share().Root()));
  EXPECT_EQ(replaced.failed, 0u);
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  EXPECT_EQ(ServedNames("a"), kept);
  EXPECT_EQ(share().Read("a/consignes.odt"), "nouveau");
  EXPECT_EQ(share().Read("a/.~consignes.odt.tmp"), "garde");

  EXPECT_TRUE(CopyFilesExecute(
                  view, test::ListOf(search::kFolderImage,
                                     {platform::IncludeTrailingPathDelimiter(share().Path("b"))},
                                     share().Root()))
                  .AllDone());
  EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  // Where no file holds the name, an earlier version's copy may be the only data left of it:
  // it stays, and no search lists it.
  EXPECT_EQ(ServedNames("b"), (Names{".~consignes.odt.fedcba987654.tmp", "consignes.odt"}));
}

// Échap at the third overwrite question of a Copy into forty folders of the share, each holding
// the file: with the share's round trips, many entries are under way while the question waits.
// Those that started meanwhile ask nothing more and write nothing: the server holds what one
// entry after the other leaves, and no name of the program's own.
TEST_F(ReplaceOnShare, EchapAtAQuestionLeavesWhatOneEntryAfterTheOtherLeaves) {
  Source("consignes.odt");
  const auto run = [&](const std::string& top, std::size_t in_flight) {
    std::vector<std::string> folders;
    for (int i = 10; i < 50; ++i) {
      const std::string folder = top + "/classe" + std::to_string(i);
      share().File(folder + "/consignes.odt", "ancien");
      folders.push_back(platform::IncludeTrailingPathDelimiter(share().Path(folder)));
    }
    test::CommandView asked;
    asked.source = view.source;
    asked.overwrite_answers = {true, false, true, true};
    core::StopSignal stop;
    asked.on_question = [&](const std::string&) {
      if (asked.overwrite_questions.size() == 2)  // the third question is being asked
        stop.Raise();
    };
    const CommandOutcome outcome = CopyFilesExecute(
        asked, test::ListOf(search::kFolderImage, folders, share().Root()), stop, in_flight);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(asked.count_text,
              core::texts::StoppedCount(core::texts::kCopyStopped, core::texts::FilesCopied(2)));
    // What the server holds, folder by folder: the names and the content of the file.
    std::vector<std::string> held;
    for (int i = 10; i < 50; ++i) {
      const std::string folder = top + "/classe" + std::to_string(i);
      for (const std::string& name : ServedNames(folder)) {
        std::ifstream file(ServedPath(folder + "/" + name), std::ios::binary);
        held.push_back(std::to_string(i) + "/" + name + ":" +
                       std::string(std::istreambuf_iterator<char>(file), {}));
      }
    }
    EXPECT_EQ(asked.overwrite_questions.size(), 3u);
    return held;
  };
  const std::vector<std::string> one = run("un", 1);
  const std::vector<std::string> many = run("plusieurs", kEntriesInFlight);
  EXPECT_EQ(many, one);
  EXPECT_EQ(one.size(), 40u) << "one file a folder, no name of the program's own";
  EXPECT_EQ(one[0], "10/consignes.odt:nouveau");
  EXPECT_EQ(one[1], "11/consignes.odt:ancien");
  EXPECT_EQ(one[2], "12/consignes.odt:nouveau") << "the question Échap came at was answered";
}

}  // namespace
}  // namespace oxl::fileops
