// The main window as it opens: controls, places, texts, font, tab order, resizing, and the keys
// that must start nothing.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "search/found_paths.h"
#include "support/found_lists.h"
#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;
using core::Command;

// Compares the real main window, as Windows reports it, with one table of its design in pixels at
// 96 dpi. Expected values are scaled first, by Scaled for the window's current dpi or by MulDiv
// for a dpi that a test sends itself. Tests that resize, refill or send keys call Pump before they
// read places or rows, so that the pending messages have been handled. The same table drives the
// tests of places, fonts and dpi changes, so a row added to it is checked by all three. The later
// tests cover the list, the glyphs and the keys.
struct DesignedControl {
  ControlId id;
  const char* window_class;
  // Pixels at 96 dpi. The panel sits at 0,0, so the place of a control inside it reads the same
  // from the panel as from the window.
  int x, y, width, height;  // width 0: sized to its text
  const char* text;         // nullptr: a control that shows no caption of its own
  // The state at opening. The three buttons that start disabled have to be enabled before the tab
  // order can be tested.
  bool enabled;
};

// The form as designed at 96 dpi.
const DesignedControl kDesigned[] = {
    {kPanel1, "TPanel", 0, 0, 609, 57, "", true},
    {kBitBtnSelect, "Button", 2, 0, 41, 25, "...", true},
    {kLabelFile, "Static", 48, 8, 0, 13, "", true},
    {kLabel1, "Static", 2, 40, 0, 13, "Filtre de recherche", true},
    {kEditFiltre, "Edit", 96, 32, 153, 21, "", true},
    {kBitBtnSearch, "Button", 256, 28, 75, 25, "Chercher", true},
    {kBitBtnCopy, "Button", 352, 28, 73, 25, "Copier", false},
    {kBitBtnDelete, "Button", 432, 28, 81, 25, "Supprimer", false},
    {kBitBtnReplace, "Button", 520, 28, 81, 25, "Remplacer", false},
    {kListView1, "SysListView32", 0, 57, 609, 263, "", true},
    {kStatusBar1, "msctls_statusbar32", 0, 320, 609, 19, nullptr, true},
};

// A client rectangle has its left and top at 0, so right and bottom are the width and the height.
SIZE ClientSize(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

using WindowLayoutTest = WindowTest;

TEST_F(WindowLayoutTest, OpensWithEveryControlWhereItWasDesigned) {
  char caption[64] = {};
  GetWindowTextA(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "OXL-Util");
  const SIZE client = ClientSize(Window());
  EXPECT_EQ(client.cx, Scaled(609));
  // The heights add up: 57 for the panel, 263 for the list and 19 for the status bar make 339.
  EXPECT_EQ(client.cy, Scaled(339));
  EXPECT_NE(GetWindowLongW(Window(), GWL_STYLE) & WS_THICKFRAME, 0) << "resizable border";

  for (const DesignedControl& designed : kDesigned) {
    SCOPED_TRACE("control " + std::to_string(designed.id));
    const HWND control = Control(designed.id);
    // Fatal, because the calls below need a real handle.
    ASSERT_NE(control, nullptr);
    char window_class[64] = {};
    GetClassNameA(control, window_class, sizeof window_class);
    EXPECT_STREQ(window_class, designed.window_class);
    const RECT place = PlaceOf(designed.id);
    EXPECT_EQ(place.left, Scaled(designed.x));
    EXPECT_EQ(place.top, Scaled(designed.y));
    // A label sized to its text has a width that depends on the font, so only its place and height
    // are compared here; LabelsShowTheirWholeText checks that it is wide enough.
    if (designed.width > 0) {
      EXPECT_EQ(place.right - place.left, Scaled(designed.width));
    }
    EXPECT_EQ(place.bottom - place.top, Scaled(designed.height));
    if (designed.text != nullptr) {
      EXPECT_EQ(Text(designed.id), designed.text);
    }
    EXPECT_EQ(Enabled(designed.id), designed.enabled);
  }
  // The places cannot show this: with the panel at 0,0, a button placed directly in the window
  // would have the same coordinates.
  EXPECT_EQ(GetParent(Control(kBitBtnSearch)), Control(kPanel1));
  EXPECT_EQ(GetParent(Control(kListView1)), Window());
}

TEST_F(WindowLayoutTest, OpensCentredOnItsScreenAndWithinWhatTheTaskBarLeaves) {
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is filled in before the call.
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;
  RECT frame;
  GetWindowRect(Window(), &frame);
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  EXPECT_LE(frame.right, work.right);
  EXPECT_LE(frame.bottom, work.bottom);
  // The margins on both sides may differ by one pixel, since an odd remainder has no exact half: a
  // frame 625 wide in a work area of 1920 leaves 1295, so 647 and 648.
  EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);
}

TEST_F(WindowLayoutTest, AtItsLeastSizeEveryControlShowsWhole) {
  MINMAXINFO limits{};
  SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // limits starts at zero, so a positive width shows that the message was answered.
  ASSERT_GT(limits.ptMinTrackSize.x, 0);
  // ptMinTrackSize measures the whole window, frame included, as SetWindowPos does, so it is
  // passed on unchanged. The client size is read back afterwards.
  SetWindowPos(Window(), nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  const SIZE client = ClientSize(Window());
  EXPECT_GE(client.cx, Scaled(609));
  for (ControlId id :
       {kBitBtnSelect, kEditFiltre, kBitBtnSearch, kBitBtnCopy, kBitBtnDelete, kBitBtnReplace}) {
    EXPECT_LE(PlaceOf(id).right, client.cx) << id;
  }
  const RECT list = PlaceOf(kListView1);
  EXPECT_GE(list.bottom - list.top, Scaled(60)) << "the header and a few rows";
  // With too little height the status bar would be the first to slip below the client area; its
  // bottom still has to touch the edge.
  EXPECT_EQ(PlaceOf(kStatusBar1).bottom, client.cy);
}

TEST_F(WindowLayoutTest, LabelsShowTheirWholeText) {
  SetWindowTextW(Control(kLabelFile), L"");
  window.SetSourceFile("C:\\Données\\modèles\\logo de l'agence.ico");
  for (ControlId label : {kLabel1, kLabelFile}) {
    const HWND control = Control(label);
    HDC context = GetDC(control);
    // A fresh device context holds the system font, so the label's own font is selected before
    // measuring; otherwise the widths would be those of another face.
    SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = W(Text(label));
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT drawn{0, 0, 0, 0};
    // DT_CALCRECT only measures and leaves the width in drawn.right. DT_NOPREFIX counts an
    // ampersand as a character instead of an underline mark. Both measures are checked because the
    // two functions need not agree to the pixel.
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &drawn,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ReleaseDC(control, context);
    const RECT place = PlaceOf(label);
    EXPECT_GE(place.right - place.left, extent.cx) << Text(label);
    EXPECT_GE(place.right - place.left, drawn.right) << "as the label draws it: " << Text(label);
  }
}

TEST_F(WindowLayoutTest, EveryControlUsesMsShellDlgAtEightPoints) {
  for (const DesignedControl& designed : kDesigned) {
    if (designed.id == kPanel1)
      continue;  // shows no text
    const HFONT font =
        reinterpret_cast<HFONT>(SendMessageW(Control(designed.id), WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that was never sent a font and draws with the system
    // one.
    ASSERT_NE(font, nullptr) << designed.id;
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    EXPECT_STREQ(face.lfFaceName, L"MS Shell Dlg");
    // A negative lfHeight is the height of the characters without internal leading. At 96 dpi, 8
    // points give 8 * 96 / 72 = 10.67, rounded to -11.
    EXPECT_EQ(face.lfHeight, -MulDiv(8, static_cast<int>(Dpi()), 72));
  }
}

TEST_F(WindowLayoutTest, TabGoesFromTheListThroughThePanelInItsOrder) {
  // GetNextDlgTabItem skips disabled controls, and these three open disabled.
  for (core::Command command :
       {core::Command::kCopy, core::Command::kDelete, core::Command::kReplace})
    window.SetCommandEnabled(command, true);
  const std::vector<ControlId> expected = {kListView1,  kBitBtnSelect, kEditFiltre,   kBitBtnSearch,
                                           kBitBtnCopy, kBitBtnDelete, kBitBtnReplace};
  // A null start asks for the first tab stop; after that each call starts from the control just
  // found.
  HWND current = nullptr;
  for (ControlId id : expected) {
    // The search goes down into the panel only if the panel has the WS_EX_CONTROLPARENT style, so
    // this also guards that style.
    current = GetNextDlgTabItem(Window(), current, FALSE);
    EXPECT_EQ(current, Control(id)) << "expected control " << id;
  }
  // After the last button the order wraps round to the list.
  EXPECT_EQ(GetNextDlgTabItem(Window(), current, FALSE), Control(kListView1));
}

// At 96 dpi a client area of 900x600 gives the panel 0 to 57, the list 57 to 581 and the status
// bar 581 to 600. The last size is the designed one, so growing back from a small window is
// covered too.
TEST_F(WindowLayoutTest, ResizingKeepsPanelAndStatusHeightsAndGivesTheRestToTheList) {
  for (const SIZE client : {SIZE{900, 600}, SIZE{400, 200}, SIZE{609, 339}}) {
    // SetWindowPos takes the outer size, so the wanted client size is first widened by the frame
    // that the window's styles give it.
    RECT outer{0, 0, Scaled(client.cx), Scaled(client.cy)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(Window(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Window(), GWL_EXSTYLE)));
    SetWindowPos(Window(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    // Read back rather than assumed: 400x200 is narrower than the least client width, and the
    // window may hold itself at its minimum.
    const SIZE now = ClientSize(Window());
    SCOPED_TRACE(std::to_string(now.cx) + "x" + std::to_string(now.cy));
    const RECT panel = PlaceOf(kPanel1);
    const RECT list = PlaceOf(kListView1);
    const RECT status = PlaceOf(kStatusBar1);
    EXPECT_EQ(panel.top, 0);
    EXPECT_EQ(panel.bottom, Scaled(57));
    EXPECT_EQ(panel.right, now.cx);
    EXPECT_EQ(status.bottom, now.cy);
    EXPECT_EQ(status.bottom - status.top, Scaled(19));
    EXPECT_EQ(status.right, now.cx);
    EXPECT_EQ(list.top, panel.bottom);
    EXPECT_EQ(list.bottom, status.top);
    EXPECT_EQ(list.right, now.cx);
    RECT list_client;
    GetClientRect(Control(kListView1), &list_client);
    // The one column fills the list exactly; a wider one would bring a horizontal scroll bar.
    EXPECT_EQ(ListView_GetColumnWidth(Control(kListView1), 0), list_client.right);
  }
}

// 500 rows are more than the list can show, so a vertical scroll bar takes part of its client
// width. A column that kept its old width would then be too wide and bring the horizontal bar as
// well, which the last line rules out.
TEST_F(WindowLayoutTest, TheColumnFollowsTheListWhenAScrollBarAppears) {
  std::vector<std::string> many(500, "C:\\dossier\\");
  window.Form().FoundList().SetFoundImageIndex(1);
  window.Form().FoundList().Refill(test::PathsOf(many));
  Pump();
  RECT list_client;
  GetClientRect(Control(kListView1), &list_client);
  EXPECT_EQ(ListView_GetColumnWidth(Control(kListView1), 0), list_client.right);
  EXPECT_EQ(GetWindowLongW(Control(kListView1), GWL_STYLE) & WS_HSCROLL, 0);
}

// What Windows sends when the window moves to a monitor of another DPI, with the place it
// suggests for the window there.
void MoveToDpi(HWND window, UINT dpi) {
  // MulDiv rounds to the nearest pixel: at 144 dpi 609 becomes 914 and 339 becomes 509.
  RECT outer{0, 0, MulDiv(609, static_cast<int>(dpi), 96), MulDiv(339, static_cast<int>(dpi), 96)};
  // This call takes no dpi, so the frame is not computed for the new one and the client area may
  // differ from the size above. The test therefore reads the client size back.
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  // The adjusted rectangle starts at negative coordinates, left and above the client area; the
  // shift brings its corner to 40,40.
  OffsetRect(&outer, 40 - outer.left, 40 - outer.top);
  // The low and high words carry the horizontal and vertical dpi, which are equal. The message is
  // sent, so the window has handled it when this returns.
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&outer));
}

// Gives the width only. It starts at 0, so a failed call matches none of the expected sizes.
int IconSize(HIMAGELIST images) {
  int width = 0, height = 0;
  ImageList_GetIconSize(images, &width, &height);
  return width;
}

TEST_F(WindowLayoutTest, OnAMonitorOfAnotherDpiTheLayoutFontAndPicturesScale) {
  struct DpiCase {
    UINT dpi;
    int picture_size;  // the 16 pixels of 96 dpi, scaled as the text is
  };
  // The pictures follow 16 * dpi / 96, so 120 gives 20 and 168 gives 28. Each case starts from the
  // one before, and the last goes from 240 down to 96, so shrinking is tested as well.
  for (const DpiCase c : {DpiCase{120, 20}, DpiCase{144, 24}, DpiCase{168, 28}, DpiCase{192, 32},
                          DpiCase{240, 40}, DpiCase{96, 16}}) {
    SCOPED_TRACE("dpi " + std::to_string(c.dpi));
    MoveToDpi(Window(), c.dpi);
    Pump();
    const auto scaled = [&](int pixels) { return MulDiv(pixels, static_cast<int>(c.dpi), 96); };
    for (const DesignedControl& designed : kDesigned) {
      if (designed.width == 0 || designed.id == kPanel1 || designed.id == kListView1 ||
          designed.id == kStatusBar1)
        continue;  // sized to their text, or aligned: below
      const RECT place = PlaceOf(designed.id);
      EXPECT_EQ(place.left, scaled(designed.x)) << designed.id;
      EXPECT_EQ(place.top, scaled(designed.y)) << designed.id;
      EXPECT_EQ(place.right - place.left, scaled(designed.width)) << designed.id;
      EXPECT_EQ(place.bottom - place.top, scaled(designed.height)) << designed.id;
    }
    const SIZE client = ClientSize(Window());  // as suggested, within the screen
    EXPECT_EQ(PlaceOf(kPanel1).right, client.cx);
    EXPECT_EQ(PlaceOf(kPanel1).bottom, scaled(57));
    EXPECT_EQ(PlaceOf(kStatusBar1).top, client.cy - scaled(19));
    EXPECT_EQ(PlaceOf(kListView1).top, scaled(57));
    int parts[2] = {};
    // SB_GETPARTS fills in the right edge of up to two parts. The first starts at 0, so its edge
    // is also its width: 300 at 96 dpi, 375 at 120.
    SendMessageW(Control(kStatusBar1), SB_GETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    EXPECT_EQ(parts[0], scaled(300));

    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(kEditFiltre), WM_GETFONT, 0, 0)),
               sizeof face, &face);
    EXPECT_EQ(face.lfHeight, -MulDiv(8, static_cast<int>(c.dpi), 72));
    EXPECT_EQ(IconSize(ListView_GetImageList(Control(kListView1), LVSIL_SMALL)), c.picture_size);
    // The header is asked separately, as its image list is a setting of its own.
    EXPECT_EQ(IconSize(Header_GetImageList(ListView_GetHeader(Control(kListView1)))),
              c.picture_size);
    for (ControlId id :
         {kBitBtnSelect, kBitBtnSearch, kBitBtnCopy, kBitBtnDelete, kBitBtnReplace}) {
      BUTTON_IMAGELIST glyph{};
      SendMessageW(Control(id), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&glyph));
      EXPECT_EQ(IconSize(glyph.himl), c.picture_size) << id;
    }
  }
}

TEST_F(WindowLayoutTest, TheListIsAVirtualReportWithOneColumnShowingImageOneAndTheRoot) {
  const HWND list = Control(kListView1);
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  // An owner-data list stores no row texts and asks for them when it draws, which lets it take a
  // million entries at once.
  EXPECT_NE(style & LVS_OWNERDATA, 0);
  // LVS_NOSORTHEADER would stop the header from acting as a button, and a click on it has to open
  // the folder picker.
  EXPECT_EQ(style & (LVS_SINGLESEL | LVS_EDITLABELS | LVS_SORTASCENDING | LVS_SORTDESCENDING |
                     LVS_NOSORTHEADER),
            0);
  const DWORD extended = ListView_GetExtendedListViewStyle(list);
  EXPECT_NE(extended & LVS_EX_GRIDLINES, 0u);
  EXPECT_NE(extended & LVS_EX_FULLROWSELECT, 0u);

  const HWND header = ListView_GetHeader(list);
  EXPECT_EQ(Header_GetItemCount(header), 1);
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_IMAGE;
  ASSERT_TRUE(Header_GetItem(header, 0, &item));
  // Without HDF_IMAGE in the format the header would ignore iImage.
  EXPECT_NE(item.fmt & HDF_IMAGE, 0) << std::hex << item.fmt;
  EXPECT_EQ(item.iImage, 1);
  EXPECT_NE(Header_GetImageList(header), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL)), 7);

  window.SetSearchRoot("C:\\Données\\");
  EXPECT_EQ(HeaderText(), "C:\\Données\\");
  EXPECT_EQ(window.SearchRoot(), "C:\\Données\\");
}

TEST_F(WindowLayoutTest, ButtonsCarryTheirGlyphWithAGreyedFormForTheDisabledState) {
  for (ControlId id : {kBitBtnSelect, kBitBtnSearch, kBitBtnCopy, kBitBtnDelete, kBitBtnReplace}) {
    BUTTON_IMAGELIST glyph{};
    ASSERT_TRUE(SendMessageW(Control(id), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&glyph)));
    ASSERT_NE(glyph.himl, nullptr) << id;
    // A button takes one image for each of its six states, the disabled one among them; a list
    // with a single image would be drawn the same in all states.
    EXPECT_EQ(ImageList_GetImageCount(glyph.himl), 6) << id;
    int width = 0, height = 0;
    ImageList_GetIconSize(glyph.himl, &width, &height);
    EXPECT_EQ(width, Scaled(16));  // 16 at 96 dpi
    EXPECT_EQ(height, Scaled(16));
  }
  // As a default button, Chercher could be run by Enter from other controls, which
  // EnterAndEscapeStartNothing forbids.
  EXPECT_NE(GetWindowLongW(Control(kBitBtnSearch), GWL_STYLE) & BS_DEFPUSHBUTTON, BS_DEFPUSHBUTTON);
}

TEST_F(WindowLayoutTest, AMillionEntriesAreListedAtOnce) {
  search::FoundPaths paths;
  for (int i = 0; i < 1000000; ++i)
    paths.Append({"C:\\arbre\\dossier ", std::to_string(i), "\\"});
  window.Form().FoundList().SetFoundImageIndex(1);
  // The paths are moved, not copied, and paths is not read again.
  window.Form().FoundList().Refill(std::move(paths));
  Pump();
  EXPECT_EQ(RowCount(), 1000000);
  EXPECT_EQ(RowText(0), "C:\\arbre\\dossier 0\\");
  EXPECT_EQ(RowText(999999), "C:\\arbre\\dossier 999999\\");
  EXPECT_EQ(RowImage(999999), 1);
  // Toggling the last row takes its image from 1 to 0, which shows that state is kept up to the
  // end of the list.
  window.Form().FoundList().Toggle(999999);
  EXPECT_EQ(RowImage(999999), 0);
}

TEST_F(WindowLayoutTest, EnterAndEscapeStartNothing) {
  for (ControlId focus : {kEditFiltre, kBitBtnSearch, kListView1, kBitBtnSelect}) {
    SetFocus(Control(focus));
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
      if (focus == kEditFiltre && key == VK_RETURN)
        continue;  // it runs Chercher (below)
      // Posted rather than sent, so the keys pass through the message loop and any dialog key
      // handling in it. The last argument is a repeat count of 1; on release its two top bits say
      // that the key was down and is going up.
      PostMessageW(Control(focus), WM_KEYDOWN, key, 1);
      PostMessageW(Control(focus), WM_KEYUP, key, 0xC0000001);
      Pump();
    }
  }
  // "Chercher" with the empty filter would have shown its error, "..." its file dialog.
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.file_dialog_starts.empty());
  // Escape has not closed the window either.
  EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(WindowLayoutTest, EnterInTheFilterRunsChercher) {
  SetFocus(Control(kEditFiltre));
  PressKey(Control(kEditFiltre), VK_RETURN);
  EXPECT_EQ(dialogs.errors,
            std::vector<std::wstring>{L"Choisir un filtre de recherche au préalable"})
      << "as a click on Chercher with no filter";

  TempTree tree;
  // Only the inner folder bears the name searched for, so one is found although the tree has two.
  tree.Folder("ecole/docs");
  window.SetSearchRoot(tree.Root());
  SetFilter("docs");
  SetFocus(Control(kEditFiltre));
  PressKey(Control(kEditFiltre), VK_RETURN);
  EXPECT_EQ(StatusText(1), "1 dossier(s) trouvé(s)");
  EXPECT_EQ(GetFocus(), Control(kEditFiltre)) << "the user can type the next filter";
}

}  // namespace
}  // namespace oxl::test
