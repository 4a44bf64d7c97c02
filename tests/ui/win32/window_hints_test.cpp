// The hints of the main window: the control under the mouse shows its hint in the status bar's
// first panel, and every control, enabled or not, carries it as its tooltip.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

using WindowHintsTest = WindowTest;

struct HintCase {
  ControlId control;
  const char* hint;
};

TEST_F(WindowHintsTest, TheControlUnderTheMouseShowsItsHintInPanelZeroAndAsTooltip) {
  const HintCase cases[] = {
      {kBitBtnSelect, "fichier à copier"},
      {kBitBtnSearch, "Chercher des dossiers ou fichiers selon le filtre"},
      {kBitBtnCopy, "copie le fichier dans tous les dossiers"},  // disabled
      {kBitBtnDelete, "supprime les fichiers trouvés"},          // disabled
      {kBitBtnReplace, "remplacer les fichiers trouvés par le fichier sélectionné"},
      {kListView1, "cliquer sur un élément pour activer/desactiver"},
      {kEditFiltre, ""},
      {kLabel1, ""},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.hint);
    HoverOver(c.control);
    EXPECT_EQ(StatusText(0), c.hint);
  }
}

std::string TooltipText(HWND tooltip, HWND owner, UINT_PTR id) {
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = owner;
  tool.uId = id;
  tool.lpszText = text;
  SendMessageW(tooltip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  return U8(text);
}

TEST_F(WindowHintsTest, TooltipsShowTheHintsOfEnabledAndDisabledControls) {
  const HWND tooltip = window.Tooltip();
  ASSERT_NE(tooltip, nullptr);
  for (ControlId id : {kBitBtnSelect, kBitBtnSearch, kBitBtnCopy, kListView1}) {
    const HWND control = Control(id);
    const std::string hint =
        TooltipText(tooltip, GetParent(control), reinterpret_cast<UINT_PTR>(control));
    EXPECT_FALSE(hint.empty()) << id;
    // Over a disabled control the tooltip only sees its parent: the control's place there.
    EXPECT_EQ(TooltipText(tooltip, GetParent(control), static_cast<UINT_PTR>(IdentifierOf(id))),
              hint);
  }
  EXPECT_EQ(
      TooltipText(tooltip, Control(kPanel1), reinterpret_cast<UINT_PTR>(Control(kBitBtnSelect))),
      "fichier à copier");
  const HWND header = ListView_GetHeader(Control(kListView1));
  EXPECT_EQ(TooltipText(tooltip, Control(kListView1), reinterpret_cast<UINT_PTR>(header)),
            "cliquer sur un élément pour activer/desactiver");
}

}  // namespace
}  // namespace oxl::test
