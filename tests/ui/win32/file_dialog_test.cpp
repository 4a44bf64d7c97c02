// The system's file dialog behind the window's seam, opened for real and answered as a person
// would: it opens on the previous file, keeps a shortcut as the file chosen, and cancels.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "support/temp_tree.h"
#include "system_dialog_answerer.h"
#include "ui/win32/dialogs.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using ui::win32::SystemDialogs;
using FileDialogTest = WindowTest;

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

TEST_F(FileDialogTest, TheFileDialogOpensOnThePreviousFileAndReturnsAShortcutAsItself) {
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

TEST_F(FileDialogTest, ACancelledFileDialogReturnsNothing) {
  DialogAnswerer answer([&](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_FALSE(SystemDialogs().PickSourceFile(Window(), L"").has_value());
  EXPECT_TRUE(answer.Answered());
}

}  // namespace
}  // namespace oxl::test
