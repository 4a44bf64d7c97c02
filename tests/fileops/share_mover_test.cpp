// oxl on the real SMB share while a colleague reorganises it on the server: at a random moment of
// a Delete or a Replace, the search root, a folder above it or one of its subfolders is moved
// away on the server and another folder holding the same names is put in its place, or the
// subfolder is replaced by a link to a folder outside the tree. Afterwards the server's folders
// are read: the files of the other folder are all there, untouched, but for at most the entries
// that were already in their step when the folder changed (one a folder at most: no two entries
// of one folder, nor of a folder and one within it, are in flight together). The counts are printed
// and kept as test properties.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/oxl_program.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Under Wine the program reads a folder's times through the Linux kernel, which keeps them for a
// second: a command of that second may act in the other folder throughout and not see it. The
// runs there are measured, not held to the bounds (see the README).
#ifdef _WIN32
constexpr bool kFreshTimes = false;
#else
constexpr bool kFreshTimes = true;
#endif

// Smaller under Wine, where every file written and every run of the program costs much more.
#ifdef _WIN32
constexpr int kFolders = 4;
constexpr int kFilesPerFolder = 10;
#else
constexpr int kFolders = 8;
constexpr int kFilesPerFolder = 40;
#endif
constexpr int kRunsPerCase = 20;

// What the colleague does on the server, within the test's served folder.
enum class Move { kRoot, kAncestor, kSubfolder, kSubfolderToLink };

struct MoveCase {
  Move move;
  const char* name;
};

constexpr MoveCase kCases[] = {
    {Move::kRoot, "the root"},
    {Move::kAncestor, "a folder above the root"},
    {Move::kSubfolder, "a subfolder"},
    {Move::kSubfolderToLink, "a subfolder swapped for a link"},
};

std::string Numbered(std::string_view prefix, int n) {
  std::string text(prefix);
  text.append(std::to_string(n));
  return text;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

template <typename Client>
class ShareMover : public Client {
 protected:
  // The walked tree top/root/d*/f*.txt and the other one, other/root/d*/f*.txt, with the same
  // names, on the server's side. The other folders are an hour older, as a colleague's folders
  // are: through a client that shows whole seconds, folders made within one second could not be
  // told apart.
  void MakeTrees() {
    std::error_code ignored;
    fs::remove_all(Served(""), ignored);
    // Files in the root itself too: the folder that holds the root vouches for them.
    for (int d = 0; d <= kFolders; ++d) {
      const std::string folder = d < kFolders ? "/root/" + Numbered("d", d) + "/" : "/root/";
      for (int f = 0; f < kFilesPerFolder; ++f) {
        const std::string relative = folder + Numbered("f", f) + ".txt";
        WriteFile(Served("other" + relative), "other");
        WriteFile(Served("top" + relative), "walked");
      }
    }
    // Wine cannot set a folder's times; there the other folders are older by the time taken to
    // write the walked ones, which its times show.
    std::error_code untimed;
    const auto an_hour_ago = fs::last_write_time(Served("other")) - std::chrono::hours(1);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Served("other"))) {
      if (entry.is_directory())
        fs::last_write_time(entry.path(), an_hour_ago, untimed);
    }
    fs::last_write_time(Served("other"), an_hour_ago, untimed);
  }

  fs::path Served(const std::string& relative) const {
    return this->ServedPath("mover/" + relative);
  }

  // Waits until the command has begun to change the walked folders on the server (a name gone
  // or one of the program's own come): its search is over by then.
  void WaitForTheCommandsFirstChange() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (int d = 0; d < kFolders; ++d) {
        std::error_code error;
        int names = 0;
        for (fs::directory_iterator it(Served("top/root/" + Numbered("d", d)), error), end;
             !error && it != end; it.increment(error)) {
          ++names;
        }
        if (!error && names != kFilesPerFolder)
          return;
      }
      std::error_code error;
      int names = 0;
      for (fs::directory_iterator it(Served("top/root"), error), end; !error && it != end;
           it.increment(error)) {
        ++names;
      }
      if (!error && names != kFolders + kFilesPerFolder)
        return;
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

  void Reorganise(Move move) {
    switch (move) {
      case Move::kRoot:
        fs::rename(Served("top/root"), Served("top/old"));
        fs::rename(Served("other/root"), Served("top/root"));
        break;
      case Move::kAncestor:
        fs::rename(Served("top"), Served("old"));
        fs::rename(Served("other"), Served("top"));
        break;
      case Move::kSubfolder:
        fs::rename(Served("top/root/d3"), Served("top/old_d3"));
        fs::rename(Served("other/root/d3"), Served("top/root/d3"));
        break;
      case Move::kSubfolderToLink:
        fs::rename(Served("top/root/d3"), Served("top/old_d3"));
        fs::create_directory_symlink(Served("other/root/d3"), Served("top/root/d3"));
        break;
    }
  }

  // How many files of the other folder are gone or no longer hold what they held.
  int OtherFilesReached() const {
    int untouched = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(Served(""), error), end; !error && it != end;
         it.increment(error)) {
      if (it->is_regular_file() && !it->is_symlink() && ReadFile(it->path()) == "other")
        ++untouched;
    }
    return (kFolders + 1) * kFilesPerFolder - untouched;
  }

  ProgramRun Command(int run, const std::string& source) {
    const std::string root = this->share().Path("mover/top/root");
    if (run % 2 == 0)
      return Oxl({"delete", root, ".txt"});
    return Oxl({"replace", root, ".txt", source, "--overwrite=yes"});
  }

  TempTree elsewhere_;
};

#ifdef _WIN32
using Clients = ::testing::Types<SmbShareTest>;
#else
using Clients = ::testing::Types<SmbShareTest, GvfsShareTest>;
#endif
TYPED_TEST_SUITE(ShareMover, Clients);

TYPED_TEST(ShareMover, AFolderReplacedOnTheServerIsNotActedIn) {
  this->elsewhere_.File("source.txt", "new");
  const std::string source = this->elsewhere_.Path("source.txt");
  std::mt19937 random{std::random_device{}()};
  int total_reached = 0;
  for (const MoveCase& move_case : kCases) {
    SCOPED_TRACE(move_case.name);
    // A whole run's length on this client, measured first.
    this->MakeTrees();
    // Under Wine the kernel may still show the times of the folders made a moment ago in their
    // place: its second is waited out, so that this run needs not stop.
    if (!kFreshTimes)
      std::this_thread::sleep_for(milliseconds(1100));
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun first = this->Command(0, source);
    ASSERT_EQ(first.status, 0) << first.error;
    const auto whole =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    int stopped = 0;
    int reached = 0;
    for (int run = 0; run < kRunsPerCase; ++run) {
      SCOPED_TRACE(Numbered("run ", run));
      this->MakeTrees();
      // Once the command has begun its changes: before, its search walks the other folder, as
      // any search does.
      std::uniform_int_distribution<long> moment(0, std::max<long>(whole.count() / 2, 10));
      const milliseconds wait(moment(random));
      std::string failed_move;
      std::thread colleague([&] {
        this->WaitForTheCommandsFirstChange();
        std::this_thread::sleep_for(wait);
        try {
          this->Reorganise(move_case.move);
        } catch (const std::exception& error) {
          failed_move = error.what();
        }
      });
      const ProgramRun command = this->Command(run, source);
      colleague.join();
      if (!failed_move.empty()) {
        std::printf("%s: not measured, the server's side could not be changed here: %s\n",
                    move_case.name, failed_move.c_str());
        break;
      }
      const int here = this->OtherFilesReached();
      reached += here;
      // Only the entries in their step when the folder changed, one a folder at most.
      if (kFreshTimes) {
        EXPECT_LE(here, kFolders + 1) << command.error;
      }
      // Whatever reached the other folder, the command said it stopped.
      if (kFreshTimes && here > 0) {
        EXPECT_NE(command.status, 0) << command.error;
      }
      if (command.status != 0) {
        ++stopped;
        EXPECT_NE(command.error.find("Commande arrêtée"), std::string::npos) << command.error;
      }
    }
    this->RecordProperty(std::string("reached ") + move_case.name, reached);
    this->RecordProperty(std::string("stopped ") + move_case.name, stopped);
    std::printf("%s: %d of %d runs stopped, %d files of the other folder reached\n", move_case.name,
                stopped, kRunsPerCase, reached);
    total_reached += reached;
  }
  this->RecordProperty("reached", total_reached);
}

}  // namespace
}  // namespace oxl::test
