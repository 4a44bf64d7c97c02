// oxl on the real SMB share, through each client users meet, under the timing they meet: killed
// at a random moment, two runs at once, another run busy elsewhere on the same mount, two
// spellings of a name on the server. After each command the server's own folder is read: every
// listed file is under its name or under one of the program's own names that says it holds the
// old file, and the next run puts everything right.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "cli/oxl_program.h"
#include "core/own_names.h"
#include "core/texts.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

using Names = std::vector<std::string>;
using std::chrono::milliseconds;

constexpr int kFolders = 40;

// `prefix` followed by `n` (appended, which keeps g++ from a false warning on `"d" + ...`).
std::string Numbered(std::string_view prefix, int n) {
  std::string text(prefix);
  text.append(std::to_string(n));
  return text;
}

// A filter written with "/", in the system's own delimiter.
std::string Filter(std::string text) {
  std::replace(text.begin(), text.end(), '/', platform::PathDelim());
  return text;
}

std::string FolderName(int i) {
  return Numbered("d", 100 + i);
}

template <typename Client>
class ShareSafety : public Client {
 protected:
  // kFolders folders of the share, each holding A.txt, written through the client.
  void ListedFiles(const std::string& content) {
    for (int i = 0; i < kFolders; ++i)
      this->share().File("k/" + FolderName(i) + "/A.txt", content);
  }

  // A source file outside the share holding `content`, under the name `name`.
  std::string Source(const std::string& content, const std::string& name = "A.txt") {
    const std::string relative = Numbered("s", ++sources_) + "/" + name;
    elsewhere_.File(relative, content);
    return elsewhere_.Path(relative);
  }

  ProgramRun Replace(const std::string& filter, const std::string& source) {
    return Oxl({"replace", this->share().Path("k"), filter, source, "--overwrite=yes"});
  }

  // What the server holds in folder `i`: the content of A.txt, or nothing when it is not there.
  std::optional<std::string> Served(int i) const {
    const std::filesystem::path file = this->ServedPath("k/" + FolderName(i) + "/A.txt");
    if (!std::filesystem::exists(file))
      return std::nullopt;
    return ReadFile(file);
  }

  // The program's own names the server holds in folder `i`, and whether one holds an old file.
  // With `unfinished_aside`, unfinished copies are left out.
  Names OwnNames(int i, bool* holds_old = nullptr, bool unfinished_aside = false) const {
    Names own;
    for (const std::string& name : this->ServedNames("k/" + FolderName(i))) {
      const std::optional<core::OwnName> parsed = core::ParseOwnName(name);
      if (!parsed || (unfinished_aside && parsed->kind == core::OwnNameKind::kUnfinished))
        continue;
      own.push_back(name);
      if (holds_old != nullptr && parsed->kind == core::OwnNameKind::kOldFile)
        *holds_old = true;
    }
    return own;
  }

  // Every folder holds A.txt with one of `contents`, and nothing of the program's own.
  void ExpectEachFolderHoldsOneOf(const Names& contents) {
    for (int i = 0; i < kFolders; ++i) {
      SCOPED_TRACE(FolderName(i));
      const std::optional<std::string> served = Served(i);
      ASSERT_TRUE(served.has_value());
      EXPECT_NE(std::find(contents.begin(), contents.end(), *served), contents.end()) << *served;
      EXPECT_EQ(OwnNames(i, nullptr, UnfinishedMayStay()), Names{});
    }
  }

  // Whether an unfinished copy that a killed run was writing may reach the server after the next
  // run removed it. Wine removes a file once the last handle of it closes, and smbnetfs refuses
  // that removal now and then while it still holds the file itself, which Wine never hears of;
  // rclone sends a file only once it is closed, and the kill closes it. No search lists such a
  // copy, and each later run in that folder removes it again.
  static constexpr bool UnfinishedMayStay() {
#ifdef _WIN32
    return true;
#else
    return std::is_same_v<Client, RcloneShareTest>;
#endif
  }

  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempTree elsewhere_;
  int sources_ = 0;
};

#ifdef _WIN32
using Clients = ::testing::Types<SmbShareTest>;
#else
using Clients = ::testing::Types<SmbShareTest, GvfsShareTest, RcloneShareTest>;
#endif
TYPED_TEST_SUITE(ShareSafety, Clients);

// Killed at 30 random moments of a Replace, the command leaves each listed file under its name
// or set aside under a name that says it is the old file; the next run puts each folder right
// and counts each listed file once.
TYPED_TEST(ShareSafety, AKillAtAnyMomentLeavesEachFileSomewhereAndTheNextRunPutsItRight) {
  this->ListedFiles("v0");
  std::mt19937 random{std::random_device{}()};
  // Most of a whole run's length, measured on this client first.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(this->Replace("A.txt", this->Source("v1")).status, 0);
  const auto whole =
      std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
  int killed_midway = 0;
  for (int run = 2; run < 32; ++run) {
    SCOPED_TRACE(Numbered("run ", run));
    const std::string content = Numbered("v", run);
    std::uniform_int_distribution<long> moment(0, std::max<long>(whole.count(), 20));
    const std::vector<std::string> arguments{"replace", this->share().Path("k"), "A.txt",
                                             this->Source(content), "--overwrite=yes"};
    killed_midway += RunProgramKilledAfter(OxlProgram(), arguments, milliseconds(moment(random)));
    for (int i = 0; i < kFolders; ++i) {
      bool holds_old = false;
      this->OwnNames(i, &holds_old);
      EXPECT_TRUE(this->Served(i).has_value() || holds_old) << FolderName(i) << " holds nothing";
    }
    const ProgramRun next = this->Replace("A.txt", this->Source(content));
    EXPECT_EQ(next.status, 0) << next.error;
    EXPECT_EQ(LastLine(next.error), core::texts::FilesReplaced(kFolders));
    this->ExpectEachFolderHoldsOneOf({content});
  }
  this->RecordProperty("killed_midway", killed_midway);
}

// Two Replace runs with different sources at once, and a third run busy copying elsewhere on the
// same mount: every folder holds one of the two sources, whatever each run reported, and the
// next run leaves nothing of the program's own.
TYPED_TEST(ShareSafety, TwoRunsAtOnceAndABusyClientLoseNoFile) {
  this->ListedFiles("ancien");
  for (int i = 0; i < kFolders; ++i)
    this->share().Folder("autres/" + FolderName(i));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(Numbered("round ", round));
    const std::string first = this->Source("un"), second = this->Source("deux");
    const std::string busy = this->Source("occupé", "note.txt");
    std::thread other([&] { this->Replace("A.txt", second); });
    std::thread elsewhere([&] {
      Oxl({"copy", this->share().Path("autres"), "autres", busy, "--overwrite=yes"});
    });
    this->Replace("A.txt", first);
    other.join();
    elsewhere.join();
    for (int i = 0; i < kFolders; ++i) {
      const std::optional<std::string> served = this->Served(i);
      EXPECT_TRUE(served == "un" || served == "deux")
          << FolderName(i) << " holds " << served.value_or("nothing");
    }
#ifdef _WIN32
    // Under Wine the folders' times come from what the Linux kernel keeps of them for a second:
    // a search started within that second of the two runs' last changes reads times that are
    // no longer the server's, and the command then stops on those folders as moved.
    std::this_thread::sleep_for(milliseconds(1100));
#endif
    const ProgramRun next = this->Replace("A.txt", this->Source("trois"));
    EXPECT_EQ(next.status, 0) << next.error;
    this->ExpectEachFolderHoldsOneOf({"trois"});
    this->ListedFiles("ancien");
  }
}

// Replace by a file of another name, and by one whose name differs only in letter case: each
// folder ends with the source's data under the source's name (in the server's spelling), and
// nothing else.
TYPED_TEST(ShareSafety, ReplaceByAnotherNameOrAnotherLetterCaseLeavesTheNewFileAlone) {
  this->share().File("k/a/consignes.odt", "ancien");
  this->share().File("k/b/Consignes.odt", "ancien");
  ProgramRun run = this->Replace(Filter("/a/consignes.odt"), this->Source("note", "note.txt"));
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(this->ServedNames("k/a"), Names{"note.txt"});
  run = this->Replace(Filter("/b/consignes.odt"), this->Source("minuscule", "consignes.odt"));
  EXPECT_EQ(run.status, 0) << run.error;
  const Names names = this->ServedNames("k/b");
  ASSERT_EQ(names.size(), 1u) << ::testing::PrintToString(names);
  EXPECT_EQ(platform::AnsiUpperCase(names.front()), "CONSIGNES.ODT");
  EXPECT_EQ(this->ReadFile(this->ServedPath("k/b/" + names.front())), "minuscule");
}

// Two spellings of a name side by side on the server, each a file of its own: the one the user
// switched off is never changed, nor the other where the client may open one for the other; each
// is reported, and both stay as they are.
TYPED_TEST(ShareSafety, TwoSpellingsOnTheServerAreReportedAndBothKept) {
  if (std::is_same_v<TypeParam, RcloneShareTest>)
    GTEST_SKIP() << "rclone's mount keeps a folder's listing for minutes: a spelling put on the "
                    "server is not seen in the test's time, and through it a second spelling "
                    "cannot be written";
#ifdef _WIN32
  GTEST_SKIP() << "not solved: under Wine over smbnetfs a folder holding two spellings of a name "
                  "lists only one, and a Copy over that name leaves one file where the server "
                  "held two";
#endif
  this->share().Folder("k/a");
  std::ofstream(this->ServedPath("k/a/Consignes.odt")) << "un";
  std::ofstream(this->ServedPath("k/a/CONSIGNES.ODT")) << "deux";
  const std::string skipped = this->share().Path("k/a/CONSIGNES.ODT");
  // The dry run names no change there, as the command makes none.
  const ProgramRun plan = Oxl({"replace", this->share().Path("k"), "consignes.odt",
                               this->Source("nouveau", "Consignes.odt"), "--overwrite=yes",
                               "--skip", skipped, "--dry-run"});
  EXPECT_EQ(plan.output, "") << plan.error;
  const ProgramRun replace =
      Oxl({"replace", this->share().Path("k"), "consignes.odt",
           this->Source("nouveau", "Consignes.odt"), "--overwrite=yes", "--skip", skipped});
  EXPECT_EQ(replace.status, 1) << replace.error;
  EXPECT_EQ(LastLine(replace.error), core::texts::FilesReplaced(0));
  const ProgramRun copy = Oxl({"copy", this->share().Path("k"), Filter("/a"),
                               this->Source("nouveau", "consignes.odt"), "--overwrite=yes"});
  EXPECT_EQ(copy.status, 1) << copy.error;
  EXPECT_EQ(this->ServedNames("k/a"), (Names{"CONSIGNES.ODT", "Consignes.odt"}));
  EXPECT_EQ(this->ReadFile(this->ServedPath("k/a/Consignes.odt")), "un");
  EXPECT_EQ(this->ReadFile(this->ServedPath("k/a/CONSIGNES.ODT")), "deux");
}

#ifndef _WIN32
// A copy that fails half-way (its source cannot be read past its start) removes what it wrote
// there and then: no search lists it and no Delete counts it as the user's file.
TYPED_TEST(ShareSafety, AFailedCopyLeavesNothingASearchOrADeleteCouldTakeForTheUsersFile) {
  // Below a folder whose name holds a dot, so that a file search lists every file there.
  for (int i = 0; i < 5; ++i)
    this->share().Folder("copies.d/" + FolderName(i));
  const std::string root = this->share().Path("copies.d");
  // A regular file whose reading fails: the copy's own name exists on the share by then.
  const ProgramRun copy = Oxl({"copy", root, "/d", "/proc/self/mem", "--overwrite=yes"});
  EXPECT_EQ(copy.status, 1) << copy.error;
  EXPECT_EQ(copy.error.find(".~"), std::string::npos) << copy.error;
  // rclone sends a file it was given only once the program has closed it, after the call has
  // returned: the copy removed through it may reach its server after the removal. It is the
  // program's own unfinished copy, which no search lists and the next copy there removes.
  if (!std::is_same_v<TypeParam, RcloneShareTest>) {
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(this->ServedNames("copies.d/" + FolderName(i)), Names{}) << FolderName(i);
  }
  EXPECT_EQ(Oxl({"search", root, "copies.d"}).output, "");
  EXPECT_EQ(LastLine(Oxl({"delete", root, "copies.d"}).error), core::texts::FilesDeleted(0));
}
#endif

}  // namespace
}  // namespace oxl::test
