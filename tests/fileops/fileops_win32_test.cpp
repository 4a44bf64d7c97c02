// The Windows primitives go through the shell: what only they have to show. The shell's own
// overwrite question is answered by a watcher thread, so that no test ever waits on a box.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "fileops/shell_file_ops.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "support/found_lists.h"
#include "support/hidden.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

using test::TempTree;

// Watches for a dialog box of this process while it lives, and answers the first one with
// `button` (IDYES, IDNO...), as the user would click it. A box without that button is closed,
// so that the test fails instead of waiting.
class ShellDialogAnswerer {
 public:
  explicit ShellDialogAnswerer(int button) : button_(button), thread_([this] { Watch(); }) {}
  ~ShellDialogAnswerer() {
    stop_ = true;
    thread_.join();
  }
  ShellDialogAnswerer(const ShellDialogAnswerer&) = delete;
  ShellDialogAnswerer& operator=(const ShellDialogAnswerer&) = delete;

  int Answers() const { return answers_; }

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t class_name[16] = {};
    ::GetClassNameW(window, class_name, 16);
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
        std::wstring_view(class_name) == L"#32770") {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }

  void Watch() {
    while (!stop_) {
      HWND dialog = nullptr;
      ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&dialog));
      if (dialog != nullptr) {
        const HWND button = ::GetDlgItem(dialog, button_);
        if (button != nullptr) {
          ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
          ++answers_;
        } else {
          ::PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
        // Wait for the box to go before looking for the next one.
        while (!stop_ && ::IsWindow(dialog) && ::IsWindowVisible(dialog))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  const int button_;
  std::atomic<bool> stop_{false};
  std::atomic<int> answers_{0};
  std::thread thread_;
};

TEST(ShellFileOpsWin32, CopyOntoAnExistingFileLeavesTheDecisionToTheShell) {
  TempTree tree;
  tree.File("modele.txt", "new");
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    tree.File("dest/modele.txt", "old");
    test::RecordingView view;
    int answers = 0;
    EntryOutcome outcome;
    {
      ShellDialogAnswerer shell_user(answer);
      outcome = ShellCopyFile(view, tree.Path("modele.txt"), tree.Path("dest/modele.txt"));
      answers = shell_user.Answers();
    }
    EXPECT_EQ(answers, 1);                          // the shell asked, once
    EXPECT_TRUE(view.overwrite_questions.empty());  // the program itself did not
    EXPECT_EQ(tree.Read("dest/modele.txt"), answer == IDYES ? "new" : "old");
    EXPECT_EQ(outcome, answer == IDYES ? EntryOutcome::kDone : EntryOutcome::kKept);
  }
}

// A view with no window to own a box, as the command line is.
class WindowlessView : public test::RecordingView {
 public:
  bool SystemDialogsAllowed() const override { return false; }
};

TEST(ShellFileOpsWin32, WithoutAWindowTheViewAsksAndHearsOfFailuresInsteadOfTheShell) {
  TempTree tree;
  tree.File("modele.txt", "new");
  ShellDialogAnswerer shell_user(IDYES);  // would answer, and count, any box of the shell
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    tree.File("dest/modele.txt", "old");
    WindowlessView view;
    view.overwrite_answers = {yes};
    const EntryOutcome outcome =
        ShellCopyFile(view, tree.Path("modele.txt"), tree.Path("dest/modele.txt"));
    EXPECT_EQ(view.overwrite_questions, std::vector<std::string>{tree.Path("dest/modele.txt")});
    EXPECT_EQ(tree.Read("dest/modele.txt"), yes ? "new" : "old");
    EXPECT_EQ(outcome, yes ? EntryOutcome::kDone : EntryOutcome::kKept);
  }
  // A file that another program holds open without sharing it cannot go.
  tree.File("verrou.txt");
  const HANDLE held = ::CreateFileW(tree.FsPath("verrou.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  WindowlessView view;
  const bool gone = ShellDeletePath(view, tree.Path("verrou.txt")) == EntryOutcome::kDone;
  ::CloseHandle(held);
  EXPECT_FALSE(gone);
  ASSERT_EQ(view.file_errors.size(), 1u);
  // The reason is the file API's, never the shell's « Erreur générale ».
  EXPECT_EQ(view.file_errors[0], "Impossible de supprimer « " + tree.Path("verrou.txt") +
                                     " » : fichier utilisé par un autre programme");
  // The same for a source that another program holds open without sharing it.
  const HANDLE source_held = ::CreateFileW(tree.FsPath("modele.txt").c_str(), GENERIC_READ, 0,
                                           nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(source_held, INVALID_HANDLE_VALUE);
  WindowlessView copying;
  const EntryOutcome copied =
      ShellCopyFile(copying, tree.Path("modele.txt"), tree.Path("ailleurs.txt"));
  ::CloseHandle(source_held);
  EXPECT_EQ(copied, EntryOutcome::kFailed);
  ASSERT_EQ(copying.file_errors.size(), 1u);
  EXPECT_NE(copying.file_errors[0].find("fichier utilisé par un autre programme"),
            std::string::npos)
      << copying.file_errors[0];
  EXPECT_EQ(shell_user.Answers(), 0);
}

TEST(ShellFileOpsWin32, DeleteRemovesReadOnlyHiddenAndSystemEntriesWithoutAQuestion) {
  TempTree tree;
  tree.File("site/lecture-seule.txt");
  tree.File("site/cache/cache.bin");
  tree.File("site/systeme.dat");
  ASSERT_TRUE(
      ::SetFileAttributesW(tree.FsPath("site/lecture-seule.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  test::MakeHidden(tree.Path("site/cache"));
  test::MakeSystem(tree.Path("site/systeme.dat"));
  test::RecordingView view;
  ShellDialogAnswerer shell_user(IDNO);  // any question would say no and keep the files
  EXPECT_EQ(ShellDeletePath(view, tree.Path("site") + platform::PathDelim()), EntryOutcome::kDone);
  EXPECT_FALSE(tree.Exists("site"));
  EXPECT_EQ(shell_user.Answers(), 0);
  EXPECT_TRUE(view.file_errors.empty());
}

TEST(ShellFileOpsWin32, ReplaceTakesThePlaceOfAReadOnlyFile) {
  TempTree tree;
  tree.File("source/modele.txt", "new");
  tree.File("a/modele.txt", "old");
  tree.File("b/autre.txt", "old");
  for (const char* file : {"a/modele.txt", "b/autre.txt"})
    ASSERT_TRUE(::SetFileAttributesW(tree.FsPath(file).c_str(), FILE_ATTRIBUTE_READONLY));
  test::RecordingView view;
  view.source = tree.Path("source/modele.txt");
  const search::FoundList found = test::ListOf(
      search::kFileImage, {tree.Path("a/modele.txt"), tree.Path("b/autre.txt")}, tree.Root());
  EXPECT_TRUE(ReplaceFilesExecute(view, found).AllDone());
  EXPECT_EQ(tree.Read("a/modele.txt"), "new");
  EXPECT_EQ(tree.Read("b/modele.txt"), "new");
  EXPECT_FALSE(tree.Exists("b/autre.txt"));
  EXPECT_TRUE(view.file_errors.empty());
}

TEST(ShellFileOpsWin32, CommandsReachNamesOutsideAnyCodePage) {
  TempTree tree;
  tree.File("源/Ωμέγα ✓.txt", "new");
  tree.File("日本語/ancien.txt", "old");
  test::RecordingView view;
  view.source = tree.Path("源/Ωμέγα ✓.txt");
  const search::FoundList folders = test::ListOf(
      search::kFolderImage, {tree.Path("日本語") + platform::PathDelim()}, tree.Root());
  EXPECT_TRUE(CopyFilesExecute(view, folders).AllDone());
  EXPECT_EQ(tree.Read("日本語/Ωμέγα ✓.txt"), "new");
  const search::FoundList files =
      test::ListOf(search::kFileImage, {tree.Path("日本語/ancien.txt")}, tree.Root());
  EXPECT_TRUE(DeleteFilesExecute(view, files).AllDone());
  EXPECT_FALSE(tree.Exists("日本語/ancien.txt"));
  EXPECT_TRUE(view.file_errors.empty());
}

// Two folders holding "consignes.odt", listed by a search of the tree, replaced by `source`.
class ReplaceWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.File("d1/consignes.odt", "old 1");
    tree.File("d2/consignes.odt", "old 2");
  }
  void Replace(const std::string& source) {
    view.source = source;
    EXPECT_TRUE(ReplaceFilesExecute(view, test::ListOf(search::kFileImage,
                                                       {tree.Path("d1/consignes.odt"),
                                                        tree.Path("d2/consignes.odt")},
                                                       tree.Root()))
                    .AllDone());
    EXPECT_TRUE(view.overwrite_questions.empty());
    EXPECT_TRUE(view.file_errors.empty()) << view.file_errors.front();
  }

  TempTree tree;
  test::RecordingView view;
};

TEST_F(ReplaceWin32, ASourceNameThatDiffersOnlyInLetterCaseTakesTheListedFilesPlace) {
  tree.File("source/Consignes.odt", "new");
  Replace(tree.Path("source/Consignes.odt"));
  for (const char* folder : {"d1", "d2"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(tree.Names(folder), std::vector<std::string>{"Consignes.odt"});
    EXPECT_EQ(tree.Read(std::string(folder) + "/Consignes.odt"), "new");
  }
  EXPECT_EQ(tree.Read("source/Consignes.odt"), "new");
}

TEST_F(ReplaceWin32, ASourcePickedThroughAnotherSpellingOfAListedFileIsLeftAlone) {
  Replace(tree.Path("d1/CONSIGNES.ODT"));
  EXPECT_EQ(tree.Names("d1"), std::vector<std::string>{"consignes.odt"});
  EXPECT_EQ(tree.Read("d1/consignes.odt"), "old 1");
  EXPECT_EQ(tree.Names("d2"), std::vector<std::string>{"CONSIGNES.ODT"});
  EXPECT_EQ(tree.Read("d2/CONSIGNES.ODT"), "old 1");
}

// A folder of the tree that refuses new files for as long as it lives, as a folder without write
// permission refuses them to an ordinary user: Wine runs the Unix programs that make it so. The
// process may be root, whom permissions do not stop: the folder is then made immutable, which
// stops root too. Made() is false where neither can be done.
class RefusingFolder {
 public:
  explicit RefusingFolder(const std::string& folder) : folder_(folder) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // A function pointer of no type first: the one type from which any other is cast silently.
    const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unix_name ? unix_name(platform::SystemPath(folder).c_str()) : nullptr;
    if (name == nullptr)
      return;
    unix_ = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    Run(L"Z:\\usr\\bin\\chattr +i", true) || Run(L"Z:\\bin\\chmod a-w", true);
  }
  ~RefusingFolder() { Run(L"Z:\\usr\\bin\\chattr -i", false) || Run(L"Z:\\bin\\chmod u+w", false); }
  RefusingFolder(const RefusingFolder&) = delete;
  RefusingFolder& operator=(const RefusingFolder&) = delete;

  // Whether a new file is refused there now, as the file API says.
  bool Made() const {
    const std::wstring probe = platform::SystemPath(folder_ + "essai.txt");
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      return ::GetLastError() == ERROR_ACCESS_DENIED;
    ::CloseHandle(file);
    return false;
  }

 private:
  // Runs `program` on the folder's Unix name, and waits until the folder refuses new files
  // (`refusing`) or takes them again: Wine can neither wait for a Unix program nor learn its
  // status. True once the folder does.
  bool Run(const std::wstring& program, bool refusing) const {
    if (unix_.empty())
      return false;
    std::wstring command = program + L" " + std::wstring(unix_.begin(), unix_.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
      return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int i = 0; i < 50; ++i) {
      if (Made() == refusing)
        return true;
      ::Sleep(20);
    }
    return false;
  }

  std::string folder_;
  std::string unix_;  // the tree's names are ASCII, without a space
};

// Copies that the shell fails onto a free name, in folders that refuse new files and in folders
// that cannot be made: each is reported with the file API's reason, never as a cancellation.
TEST(ShellFileOpsWin32, ACopyRefusedByTheFileSystemReportsTheFileApisReason) {
  TempTree tree;
  tree.File("modele.txt", "new");
  struct Case {
    const char* what;
    int error;  // the file API's
  };
  const std::vector<Case> cases = {
      {"bloque", ERROR_PATH_NOT_FOUND},
      {"refus", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> folders;
    std::vector<std::unique_ptr<RefusingFolder>> refusing;
    for (int i = 0; i < 5; ++i) {
      const std::string folder = std::string(c.what) + "-" + std::to_string(i);
      if (c.error == ERROR_ACCESS_DENIED) {
        tree.Folder(folder);
        refusing.push_back(std::make_unique<RefusingFolder>(tree.Path(folder) + "\\"));
        if (!refusing.back()->Made())
          GTEST_SKIP() << "no folder can be made to refuse new files here";
      } else {
        tree.File(folder);  // a file where the folder's chain would go
        folders.push_back(tree.Path(folder + "/dossier") + platform::PathDelim());
        continue;
      }
      folders.push_back(tree.Path(folder) + platform::PathDelim());
    }
    test::RecordingView view;
    view.source = tree.Path("modele.txt");
    const CommandOutcome outcome =
        CopyFilesExecute(view, test::ListOf(search::kFolderImage, folders, tree.Root()));
    EXPECT_EQ(outcome.failed, folders.size());
    ASSERT_EQ(view.file_errors.size(), folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i)
      EXPECT_EQ(view.file_errors[i],
                core::texts::CannotCopy(view.source, folders[i] + "modele.txt",
                                        core::FileErrorReason({c.error, std::system_category()})));
  }
}

}  // namespace
}  // namespace oxl::fileops
