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
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

constexpr int kSites = 3000;

std::string ReadAll(HANDLE from) {
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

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
  std::wstring line = L"\"" + platform::Wide(OxlProgram()) + L"\" copy \"" +
                      platform::Wide(tree.Path("sites")) + L"\" public \"" +
                      platform::Wide(tree.Path("modele.txt")) + L"\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  ASSERT_TRUE(::CreatePipe(&out_read, &out_write, &inherit, 0));
  ASSERT_TRUE(::CreatePipe(&err_read, &err_write, &inherit, 0));
  ::SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &process));
  ::CloseHandle(out_write);
  ::CloseHandle(err_write);
  std::string output, error;
  std::thread output_reader([&] { output = ReadAll(out_read); });
  std::thread error_reader([&] { error = ReadAll(err_read); });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (WhatIsLeft(tree).copies < 3 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Ctrl+C on the console, as typed there; the test ignores it itself (after starting oxl, which
  // would inherit that).
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  const bool sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  output_reader.join();
  error_reader.join();
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(out_read);
  ::CloseHandle(err_read);
  if (!sent)
    GTEST_SKIP() << "the console event could not be sent here";
  const Left left = WhatIsLeft(tree);
  ASSERT_LT(left.copies, kSites) << "the copy ended before the event came";
  EXPECT_EQ(code, 130u) << error;
  EXPECT_EQ(left.own_names, std::vector<std::string>{});
  EXPECT_EQ(LastLine(WithBareLineFeeds(error)),
            core::texts::FilesCopied(left.copies) + " — interrompu");
  EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace oxl::test
