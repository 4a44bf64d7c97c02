// Ctrl+C sent to a real oxl.exe through its console while it copies into many folders: it
// stops as Échap stops the window's command, says how far it got, and leaves no file of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/oxl_program.h"
#include "core/own_names.h"
#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "support/run_program_win32.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

constexpr int kSites = 3000;

struct Left {
  int copies = 0;
  std::vector<std::string> own_names;
};

Left WhatIsLeft(const TempTree& tree) {
  Left left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.FsPath("sites"))) {
    const std::string name = Utf8(entry.path().filename());
    if (core::IsOwnName(name))
      left.own_names.push_back(name);
    if (name == "modele.txt")
      ++left.copies;
  }
  return left;
}

TEST(OxlInterruptedWin32, CtrlCStopsTheCopyAfterTheEntriesInFlight) {
  // The test shares a console with oxl, the only way a console event reaches it.
  if (::GetConsoleWindow() == nullptr && !::AllocConsole() &&
      ::GetLastError() != ERROR_ACCESS_DENIED)
    GTEST_SKIP() << "no console can be had here";
  // Ctrl+C reaches every program of a console, a test runner's too: it is sent only on a console
  // given to this test alone. Under Wine a console exists only for a program started on a
  // terminal: tests/CMakeLists.txt runs this test on a pseudo-terminal of its own and says so.
  if (std::getenv("OXL_OWN_CONSOLE") == nullptr || ::GetConsoleWindow() == nullptr)
    GTEST_SKIP() << "no console of the test's own here (OXL_OWN_CONSOLE)";
  TempTree tree;
  for (int i = 0; i < kSites; ++i) {
    std::string folder = "sites/s";
    folder += std::to_string(i);
    folder += "/public";
    tree.Folder(folder);
  }
  tree.File("modele.txt", "new");
  bool sent = false;
  const ProgramRun run = RunProgramOnThisConsole(
      OxlProgram(), {"copy", tree.Path("sites"), "public", tree.Path("modele.txt")}, [&] {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (WhatIsLeft(tree).copies < 3 && std::chrono::steady_clock::now() < give_up)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Ctrl+C on the console, as typed there; the test ignores it itself (after starting
        // oxl, which would inherit that).
        ::SetConsoleCtrlHandler(nullptr, TRUE);
        sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
      });
  if (!sent)
    GTEST_SKIP() << "the console event could not be sent here";
  const Left left = WhatIsLeft(tree);
  ASSERT_LT(left.copies, kSites) << "the copy ended before the event came";
  EXPECT_EQ(run.status, 130) << run.error;
  EXPECT_EQ(left.own_names, std::vector<std::string>{});
  EXPECT_EQ(LastLine(WithBareLineFeeds(run.error)),
            core::texts::FilesCopied(left.copies) + " — interrompu");
  EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace oxl::test
