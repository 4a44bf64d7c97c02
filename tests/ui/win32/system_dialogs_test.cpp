// The system's own dialogs behind the window's seam, opened for real and answered by a timer
// that runs inside their modal loops, as a person would click.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "ui/win32/dialogs.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using ui::win32::SystemDialogs;

// What a person sees of a dialog box.
struct SeenDialog {
  std::wstring title;
  std::vector<std::wstring> texts;  // of the visible static and edit controls
  std::vector<int> buttons;         // ids of the visible push buttons
  bool has_icon = false;
  bool owner_enabled = true;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM result) {
  wchar_t window_class[16] = {};
  GetClassNameW(window, window_class, 16);
  if (std::wstring(window_class) == L"#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

HWND OpenDialogOfThisThread() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

BOOL CALLBACK LookAtChild(HWND child, LPARAM param) {
  auto& seen = *reinterpret_cast<SeenDialog*>(param);
  if (!IsWindowVisible(child))
    return TRUE;
  wchar_t window_class[32] = {};
  wchar_t text[512] = {};
  GetClassNameW(child, window_class, 32);
  GetWindowTextW(child, text, 512);
  const std::wstring kind = window_class;
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON)
    seen.has_icon = true;
  else if (kind == L"Static" || kind == L"Edit")
    seen.texts.push_back(text);
  else if (kind == L"Button" && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
    seen.buttons.push_back(GetDlgCtrlID(child));
  return TRUE;
}

SeenDialog Look(HWND dialog, HWND owner) {
  SeenDialog seen;
  wchar_t text[512] = {};
  GetWindowTextW(dialog, text, 512);
  seen.title = text;
  seen.owner_enabled = owner != nullptr && IsWindowEnabled(owner);
  EnumChildWindows(dialog, LookAtChild, reinterpret_cast<LPARAM>(&seen));
  return seen;
}

// Runs `answer` on the first dialog that opens on this thread while `open` runs.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::function<void(HWND dialog)> answer) : answer_(std::move(answer)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~DialogAnswerer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Answered() const { return answered_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswerer* self = current_;
    if (self == nullptr || self->answered_)
      return;
    const HWND dialog = OpenDialogOfThisThread();
    if (dialog == nullptr)
      return;
    self->answered_ = true;
    self->answer_(dialog);
  }

  static inline DialogAnswerer* current_ = nullptr;
  std::function<void(HWND)> answer_;
  UINT_PTR timer_ = 0;
  bool answered_ = false;
};

void Press(HWND dialog, int button) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& wanted) {
  for (const std::wstring& text : texts) {
    if (text.find(wanted) != std::wstring::npos)
      return true;
  }
  return false;
}

using SystemDialogsTest = WindowTest;

TEST_F(SystemDialogsTest, TheErrorBoxIsTitledErreurWithTheErrorIconAndOneButton) {
  SeenDialog seen;
  DialogAnswerer answer([&](HWND box) {
    seen = Look(box, Window());
    Press(box, IDOK);
  });
  SystemDialogs().ShowError(Window(), L"Choisir un fichier au préalable");
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(seen.title, L"Erreur");
  EXPECT_TRUE(Contains(seen.texts, L"Choisir un fichier au préalable"));
  EXPECT_TRUE(seen.has_icon);
  EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
  EXPECT_FALSE(seen.owner_enabled) << "the box keeps the window disabled";
}

TEST_F(SystemDialogsTest, TheOverwriteQuestionAnswersYesOrNo) {
  for (const int button : {IDYES, IDNO}) {
    SeenDialog seen;
    DialogAnswerer answer([&](HWND box) {
      seen = Look(box, Window());
      Press(box, button);
    });
    const bool yes = SystemDialogs().ConfirmOverwrite(Window(), L"C:\\icones\\logo.ico");
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(yes, button == IDYES);
    EXPECT_TRUE(Contains(seen.texts, L"C:\\icones\\logo.ico"));
    EXPECT_EQ(seen.buttons.size(), 2u);
  }
}

TEST_F(SystemDialogsTest, TheFolderPickerShowsItsTitleKeepsTheWindowDisabledAndCancels) {
  SeenDialog seen;
  DialogAnswerer answer([&](HWND picker) {
    seen = Look(picker, Window());
    Press(picker, IDCANCEL);
  });
  const auto folder = SystemDialogs().PickFolder(Window(), L"Sélectionner un répertoire");
  ASSERT_TRUE(answer.Answered());
  EXPECT_FALSE(folder.has_value());
  EXPECT_TRUE(Contains(seen.texts, L"Sélectionner un répertoire"));
  EXPECT_FALSE(seen.owner_enabled);
}

// A shell link to `target`, saved at `link`.
void MakeShortcut(const std::wstring& link, const std::wstring& target) {
  IShellLinkW* shell_link = nullptr;
  ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IShellLinkW,
                                            reinterpret_cast<void**>(&shell_link)));
  shell_link->SetPath(target.c_str());
  IPersistFile* file = nullptr;
  shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  ASSERT_NE(file, nullptr);
  EXPECT_HRESULT_SUCCEEDED(file->Save(link.c_str(), TRUE));
  file->Release();
  shell_link->Release();
}

TEST_F(SystemDialogsTest, TheFileDialogOpensOnThePreviousFileAndReturnsAShortcutAsItself) {
  TempTree tree;
  tree.File("modeles/logo.ico", "logo");
  const std::wstring link = W(tree.Path("raccourci vers logo.lnk"));
  MakeShortcut(link, W(tree.Path("modeles/logo.ico")));
  ASSERT_TRUE(tree.Exists("raccourci vers logo.lnk"));

  SeenDialog seen;
  DialogAnswerer answer([&](HWND dialog) {
    seen = Look(dialog, Window());
    Press(dialog, IDOK);
  });
  const auto chosen = SystemDialogs().PickSourceFile(Window(), link);
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, link);
  EXPECT_FALSE(seen.owner_enabled);
}

TEST_F(SystemDialogsTest, ACancelledFileDialogReturnsNothing) {
  DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_FALSE(SystemDialogs().PickSourceFile(Window(), L"").has_value());
  EXPECT_TRUE(answer.Answered());
}

}  // namespace
}  // namespace oxl::test
