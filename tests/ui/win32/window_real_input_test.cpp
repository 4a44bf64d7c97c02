// Long work started and stopped as the user does it: a real click of the mouse on the shown
// window, then a real key, both through the system's input queue (SendInput), so that each
// reaches whichever window Windows gives it to once the click has switched the clicked button
// off. Nothing here calls a handler of the window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

constexpr int kEntries = 40;

class WindowRealInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowOnScreen();
    SetForegroundWindow(Window());
    Pump();
  }

  // A press and release of the left button in the middle of `control`, as the mouse makes them.
  static void QueueClick(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
      input.type = INPUT_MOUSE;
    inputs[0].mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    inputs[0].mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
  }

  // The keys pressed in turn and released in the other order, as a chord is typed.
  static void QueueKeys(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = *key;
      input.ki.dwFlags = KEYEVENTF_KEYUP;
      inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
  }

  // "clients/N/icones" for N below kEntries, each holding `file` when it is not empty.
  void MakeClients(const std::string& file = {}) {
    for (int i = 0; i < kEntries; ++i) {
      const std::string folder = "clients/" + std::to_string(i) + "/icones";
      if (file.empty())
        tree.Folder(folder);
      else
        tree.File(folder + "/" + file, "ancien");
    }
    window.SetSearchRoot(tree.Root());
  }
  // The folders found, and the model to copy into them chosen.
  void ReadyToCopy() {
    MakeClients();
    tree.File("modele/logo.ico", "logo");
    Search("icones");
    ASSERT_EQ(RowCount(), kEntries);
    ChooseSource(tree.Path("modele/logo.ico"));
  }
  // How many of the folders hold a logo.ico: the copies made, or the files left.
  int Logos() const {
    int logos = 0;
    for (int i = 0; i < kEntries; ++i)
      logos += tree.Exists("clients/" + std::to_string(i) + "/icones/logo.ico") ? 1 : 0;
    return logos;
  }

  TempTree tree;
};

// Échap typed right after the click: the command looks at the keyboard before its first entry.
TEST_F(WindowRealInputTest, EscapeAfterAClickOnCopierStopsTheCopies) {
  ReadyToCopy();
  ASSERT_TRUE(Enabled(kBitBtnCopy));

  QueueClick(Control(kBitBtnCopy));
  QueueKeys({VK_ESCAPE});
  Pump();
  EXPECT_EQ(StatusText(1), "Copie interrompue : 0 fichier(s) copié(s)");
  EXPECT_EQ(Logos(), 0);
  EXPECT_TRUE(Enabled(kBitBtnCopy)) << "the command has ended";
}

TEST_F(WindowRealInputTest, EscapeAfterAClickOnSupprimerStopsTheDeletions) {
  MakeClients("logo.ico");
  Search("icones\\logo.ico");
  ASSERT_EQ(RowCount(), kEntries);

  QueueClick(Control(kBitBtnDelete));
  QueueKeys({VK_ESCAPE});
  Pump();
  EXPECT_EQ(StatusText(1), "Suppression interrompue : 0 fichier(s) supprimé(s)");
  EXPECT_EQ(Logos(), kEntries);
}

TEST_F(WindowRealInputTest, EscapeAfterAClickOnChercherStopsTheWalkAndKeepsTheList) {
  MakeClients();
  Search("clients\\1");
  const int rows_before = RowCount();
  const std::string count_before = StatusText(1);

  SetFilter("icones");
  QueueClick(Control(kBitBtnSearch));
  QueueKeys({VK_ESCAPE});
  Pump();
  EXPECT_EQ(RowCount(), rows_before) << "the stopped walk kept the previous list";
  EXPECT_EQ(StatusText(1), count_before);
  EXPECT_TRUE(Enabled(kBitBtnSearch));
}

// Alt+F4 during Copier: the copies stop after the current entry and then the window closes.
TEST_F(WindowRealInputTest, AltF4DuringCopierStopsTheCopiesAndClosesTheWindow) {
  ReadyToCopy();

  QueueClick(Control(kBitBtnCopy));
  QueueKeys({VK_MENU, VK_F4});
  Pump();
  EXPECT_EQ(Logos(), 0);
  EXPECT_FALSE(IsWindow(Window())) << "closed once the command had stopped";
}

// The window manager's close (WM_DELETE_WINDOW under Wine) comes as a close command posted to
// the window.
TEST_F(WindowRealInputTest, AClosePostedDuringCopierStopsTheCopiesAndClosesTheWindow) {
  ReadyToCopy();

  QueueClick(Control(kBitBtnCopy));
  PostMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_EQ(Logos(), 0);
  EXPECT_FALSE(IsWindow(Window()));
}

}  // namespace
}  // namespace oxl::test
