// The list from the keyboard and its menu, in the real window: Space toggles every selected
// entry and leaves the selection as it was, Ctrl+A selects all, and the menu (right click, the
// menu key, Shift+F10) chooses the root, toggles the selection or copies its paths.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

// Fills the real window's list by a search in a temporary tree, drives it with keys, menu messages
// and the mouse, and reads back what changed. The search in SetUp gives five rows and the focus to
// the list, so the tests start from the same state. A row's image number is its state: 1 as found,
// 0 once toggled off. The dialogs object stands in for menus and pickers: it records each request,
// and menu_choices holds the zero-based item that the next menu returns.
class WindowListTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Five parents each hold one folder named icones, and the parents' own names do not match, so
    // the search finds exactly five.
    for (int i = 0; i < 5; ++i)
      tree.Folder("clients/" + std::to_string(i) + "/icones");
    window.SetSearchRoot(tree.Root());
    SetFilter("icones");
    Click(kBitBtnSearch);
    // A fatal failure in SetUp keeps the test body from running on a list of another length.
    ASSERT_EQ(RowCount(), 5);
    SetFocus(List());
  }
  HWND List() const { return Control(kListView1); }
  // Index -1 addresses all rows, so the old selection and focus are cleared first. The last row
  // given gets the focus, which decides where a menu opened from the keyboard appears.
  void Select(const std::vector<int>& rows) {
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows)
      ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
    // back() is undefined on an empty vector; with no rows the list is left without selection or
    // focus.
    if (!rows.empty())
      ListView_SetItemState(List(), rows.back(), LVIS_FOCUSED, LVIS_FOCUSED);
  }
  // The search starts after row -1 and returns -1 when nothing is left, so the rows come out in
  // ascending order whatever order Select was given.
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int row = ListView_GetNextItem(List(), -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(List(), row, LVNI_SELECTED))
      rows.push_back(row);
    return rows;
  }
  std::vector<int> Images() const {
    std::vector<int> images;
    for (int row = 0; row < RowCount(); ++row)
      images.push_back(RowImage(row));
    return images;
  }
  // The menu, as Windows asks for it: from the keyboard it gives no place.
  void OpenMenu(LPARAM where = -1) {
    SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), where);
    Pump();
  }
  // Gives an empty string when the clipboard cannot be opened, for instance while another program
  // holds it. The text is copied before the unlock, and the handle is not freed because it belongs
  // to the clipboard.
  std::wstring Clipboard() const {
    std::wstring text;
    if (!OpenClipboard(Window()))
      return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = chars;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  TempTree tree;
};

TEST_F(WindowListTest, SpaceTogglesEverySelectedEntryAndKeepsTheSelection) {
  Select({1, 3});
  PressKey(List(), VK_SPACE);
  EXPECT_EQ(Images(), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
  // The second Space works only because the first left rows 1 and 3 selected; it brings both back
  // to 1.
  PressKey(List(), VK_SPACE);
  EXPECT_EQ(Images(), (std::vector<int>{1, 1, 1, 1, 1}));

  // Nothing selected: Space changes nothing.
  Select({});
  PressKey(List(), VK_SPACE);
  EXPECT_EQ(Images(), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(Selected().empty());
}

TEST_F(WindowListTest, CtrlASelectsEveryRowAndIsTheOnlyOtherShortcut) {
  Select({2});
  PressKey(List(), 'A');
  EXPECT_LE(Selected().size(), 1u) << "A alone selects no more than the list's own type-ahead";
  PressKey(List(), 'A', VK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3, 4}));
  PressKey(List(), VK_RETURN);
  EXPECT_TRUE(dialogs.errors.empty()) << "Entrée starts no command";
  EXPECT_TRUE(dialogs.file_dialog_starts.empty());
  // All rows are selected here, so a key that toggled them would have turned the five images to 0.
  EXPECT_EQ(Images(), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(WindowListTest, TheMenuOffersItsThreeActionsOwnedByTheWindow) {
  Select({0});
  // No choice is queued, so the menu closes without a command.
  OpenMenu();
  ASSERT_EQ(dialogs.menus.size(), 1u);
  EXPECT_EQ(dialogs.menus[0], (std::vector<std::wstring>{L"Choisir le dossier de recherche…",
                                                         L"Activer / désactiver la sélection",
                                                         L"Copier les chemins"}));
  EXPECT_EQ(dialogs.owners.back(), Window());
  // From the keyboard, under the focused row.
  RECT row{};
  // The rectangle is in the list's client coordinates, while menus are placed in screen
  // coordinates, hence the conversion below.
  ListView_GetItemRect(List(), 0, &row, LVIR_LABEL);
  POINT under_row{row.left, row.bottom};
  ClientToScreen(List(), &under_row);
  EXPECT_EQ(dialogs.menu_places[0].x, under_row.x);
  EXPECT_EQ(dialogs.menu_places[0].y, under_row.y);
  // From the mouse, where it was clicked.
  OpenMenu(MAKELPARAM(123, 234));
  ASSERT_EQ(dialogs.menus.size(), 2u);
  // WM_CONTEXTMENU carries screen coordinates already, so the place arrives unconverted.
  EXPECT_EQ(dialogs.menu_places[1].x, 123);
  EXPECT_EQ(dialogs.menu_places[1].y, 234);
  EXPECT_EQ(Images(), (std::vector<int>{1, 1, 1, 1, 1})) << "a closed menu does nothing";
}

// OpenMenu sends WM_CONTEXTMENU itself; here the message has to come from the keys, so this covers
// the step that the other menu tests skip.
TEST_F(WindowListTest, TheMenuKeyAndShiftF10OpenTheMenu) {
  Select({0});
  PressKey(List(), VK_APPS);
  Pump();
  EXPECT_EQ(dialogs.menus.size(), 1u) << "the menu key";
  PressKey(List(), VK_F10, VK_SHIFT);
  Pump();
  EXPECT_EQ(dialogs.menus.size(), 2u) << "Shift+F10";
}

TEST_F(WindowListTest, TheMenuTogglesTheSelectionAndCopiesItsPaths) {
  Select({0, 2, 4});
  // Item 1 toggles, turning rows 0, 2 and 4 off; item 2, queued below, copies.
  dialogs.menu_choices = {1};
  OpenMenu();
  EXPECT_EQ(Images(), (std::vector<int>{0, 1, 0, 1, 0}));

  Select({1, 3});
  dialogs.menu_choices = {2};
  OpenMenu();
  // Each path ends with a line break, the last one too, and they follow the order of the rows.
  EXPECT_EQ(Clipboard(), W(RowText(1) + "\r\n" + RowText(3) + "\r\n"));
  EXPECT_EQ(Images(), (std::vector<int>{0, 1, 0, 1, 0})) << "copying switches nothing";
}

TEST_F(WindowListTest, TheHeaderAndTheMenuOpenThePickerOnTheCurrentRoot) {
  ClickHeader();
  dialogs.menu_choices = {0};
  OpenMenu();
  // Two starts, one from the header and one from item 0 of the menu, both on the root of the
  // search.
  EXPECT_EQ(dialogs.folder_starts, (std::vector<std::wstring>{W(tree.Root()), W(tree.Root())}));
  EXPECT_EQ(dialogs.folder_titles.size(), 2u);
  EXPECT_EQ(RowCount(), 5) << "a cancelled picker keeps the list";
}

// What the list's tooltip shows now.
std::wstring ListTooltip(HWND tooltip, HWND list) {
  std::wstring text(2048, L'\0');
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // A tool is known by its owner window and its id together; here the id is the list's own handle,
  // and the owner is its parent.
  tool.hwnd = GetParent(list);
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = text.data();
  SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  // Built anew from the C string, so the unused zeros of the buffer are dropped and comparisons
  // see the text alone.
  return text.c_str();
}

TEST_F(WindowListTest, ARowTooLongForTheColumnShowsItsWholePathInTheTooltip) {
  const std::string long_name(50, 'n');
  tree.Folder("longs/" + long_name + "1/" + long_name + "2/" + long_name + "3/icones");
  Click(kBitBtnSearch);
  ASSERT_EQ(RowCount(), 6);
  // The place of the new row among the six depends on the search order, so it is looked up by
  // name.
  int long_row = -1;
  for (int row = 0; row < RowCount(); ++row) {
    if (RowText(row).find(long_name) != std::string::npos)
      long_row = row;
  }
  ASSERT_GE(long_row, 0);
  const auto move_over = [&](int row) {
    RECT rect{};
    // LVM_GETITEMRECT reads the wanted part of the row from rect.left before it overwrites the
    // rectangle.
    rect.left = LVIR_LABEL;
    SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&rect));
    PostMessageW(List(), WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 20, (rect.top + rect.bottom) / 2));
    Pump();
  };
  const std::wstring hint = L"cliquer sur un élément pour activer/desactiver";
  // Before the mouse is over a row the tooltip holds the general hint, so the change below comes
  // from the move.
  ASSERT_EQ(ListTooltip(window.Tooltip(), List()), hint);

  move_over(long_row);
  std::wstring whole = ListTooltip(window.Tooltip(), List());
  std::erase(whole, L'\r');
  std::erase(whole, L'\n');
  EXPECT_EQ(whole, W(RowText(long_row))) << "broken into lines, and nothing else";
  move_over(long_row == 0 ? 1 : 0);  // a row that shows whole
  EXPECT_EQ(ListTooltip(window.Tooltip(), List()), hint);
}

// A path far wider than the screen, its row under the real mouse at the screen's right edge:
// the tooltip that shows holds the whole path on several lines, and stays on the screen.
TEST_F(WindowListTest, ALongRowsTooltipWrapsAndStaysOnTheScreen) {
  std::string folder = "longs";
  // Six names of 80 characters, none with a space, so wrapping at spaces alone could not break
  // them.
  for (int i = 0; i < 6; ++i)
    folder += "/" + std::string(60, static_cast<char>('a' + i)) + "-dossier-sans-espace";
  tree.Folder(folder + "/icones");
  Click(kBitBtnSearch);
  int long_row = -1;
  for (int row = 0; row < RowCount(); ++row) {
    if (RowText(row).find("longs") != std::string::npos)
      long_row = row;
  }
  ASSERT_GE(long_row, 0);

  ShowOnScreen();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  RECT frame;
  GetWindowRect(Window(), &frame);
  // Puts the window's right edge on that of the work area. SWP_NOSIZE makes the two zeros for the
  // size ignored.
  SetWindowPos(Window(), nullptr, work.right - (frame.right - frame.left), frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  // A tooltip without the TTS_ALWAYSTIP style shows only while its window is active.
  SetForegroundWindow(Window());
  Pump();

  RECT label{};
  label.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(long_row),
                           reinterpret_cast<LPARAM>(&label)));
  RECT client;
  GetClientRect(List(), &client);
  // 30 pixels from the list's right edge, where a tooltip opening to the right has almost no room.
  POINT point{client.right - 30, (label.top + label.bottom) / 2};
  ClientToScreen(List(), &point);
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Absolute moves count from 0 to 65535 across the primary screen, so the last pixel must map to
  // 65535. On a screen 1920 wide, x = 1890 gives 1890 * 65535 / 1919 = 64545.
  move.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
  // The tooltip shows after the system's wait, while the mouse rests.
  const HWND tooltip = window.Tooltip();
  // Waits up to 100 * 50 ms, five seconds, and pumps each time because the tooltip's timer arrives
  // as a message.
  for (int i = 0; i < 100 && !IsWindowVisible(tooltip); ++i) {
    Pump();
    Sleep(50);
  }
  ASSERT_TRUE(IsWindowVisible(tooltip));

  std::wstring shown = ListTooltip(tooltip, List());
  RECT tip;
  GetWindowRect(tooltip, &tip);
  // Each line fits in the tooltip as it draws it.
  HDC context = GetDC(tooltip);
  const HGDIOBJ previous =
      SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(tooltip, WM_GETFONT, 0, 0)));
  // A view into shown, so the line breaks may be erased from shown only after the loop.
  std::wstring_view rest = shown;
  int lines = 0;
  while (!rest.empty()) {
    const std::wstring_view line = rest.substr(0, rest.find(L"\r\n"));
    // Skips the line and its break, but the last line has no break to skip. For "abcd\r\nefgh" the
    // first pass removes 6 characters and the second min(4, 6) = 4; going past the end would be
    // undefined.
    rest.remove_prefix(std::min(rest.size(), line.size() + 2));
    SIZE extent{};
    GetTextExtentPoint32W(context, line.data(), static_cast<int>(line.size()), &extent);
    EXPECT_LT(extent.cx, tip.right - tip.left) << U8(std::wstring(line));
    ++lines;
  }
  // The former font goes back before the context is released, so the tooltip's font is not left
  // selected in it.
  SelectObject(context, previous);
  ReleaseDC(tooltip, context);
  EXPECT_GT(lines, 1) << U8(shown);
  std::erase(shown, L'\r');
  std::erase(shown, L'\n');
  EXPECT_EQ(shown, W(RowText(long_row))) << "the whole path, only broken into lines";
  EXPECT_GE(tip.left, work.left);
  EXPECT_LE(tip.right, work.right);
  EXPECT_GE(tip.top, work.top);
  EXPECT_LE(tip.bottom, work.bottom);
}

}  // namespace
}  // namespace oxl::test
