// The window as a screen reader reads it through Microsoft Active Accessibility: each control's
// object from AccessibleObjectFromWindow, its name and role, compared with what a reader should
// say; and the name changes announced when the source file and the count change.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleacc.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

struct Read {
  std::wstring name;
  long role = 0;
};

VARIANT Child(LONG id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

Read ReadChild(IAccessible& accessible, LONG id) {
  Read read;
  BSTR name = nullptr;
  if (SUCCEEDED(accessible.get_accName(Child(id), &name)) && name != nullptr) {
    read.name = name;
    SysFreeString(name);
  }
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(accessible.get_accRole(Child(id), &role)) && role.vt == VT_I4)
    read.role = role.lVal;
  return read;
}

IAccessible* ObjectOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))))
    return nullptr;
  return accessible;
}

// The control's object: its own role and name, then its first parts', "|" between them.
std::string Dump(HWND control) {
  IAccessible* accessible = ObjectOf(control);
  if (accessible == nullptr)
    return "no object";
  std::ostringstream out;
  const Read self = ReadChild(*accessible, CHILDID_SELF);
  out << self.role << (self.name.empty() ? "" : " ") << U8(self.name);
  LONG children = 0;
  accessible->get_accChildCount(&children);
  for (LONG id = 1; id <= children && id <= 4; ++id) {
    const Read part = ReadChild(*accessible, id);
    out << " | " << part.role << " " << U8(part.name);
  }
  accessible->Release();
  return out.str();
}

// The name changes announced to readers, as (window, part) pairs.
std::vector<std::pair<HWND, LONG>> g_announced;

void CALLBACK OnNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                           DWORD) {
  if (object == OBJID_CLIENT)
    g_announced.emplace_back(window, child);
}

class WindowAccessibilityTest : public WindowTest {
 protected:
  TempTree tree;
};

TEST_F(WindowAccessibilityTest, EveryControlHasTheNameAndRoleAReaderSays) {
  struct Row {
    ControlId id;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {kBitBtnSelect, "43 fichier à copier"},
      {kLabelFile, "41 Aucun fichier à copier"},
      {kLabel1, "41 Filtre de recherche"},
      {kEditFiltre, "42 Filtre de recherche"},
      {kBitBtnSearch, "43 Chercher"},
      {kBitBtnCopy, "43 Copier"},
      {kBitBtnDelete, "43 Supprimer"},
      {kBitBtnReplace, "43 Remplacer"},
      {kListView1, "33 Dossiers ou fichiers trouvés"},
      {kStatusBar1, "23 | 41 Aide | 41 Résultat"},  // no progress part between two works
  };
  for (const Row& row : rows)
    EXPECT_EQ(Dump(Control(row.id)), row.expected) << Control(row.id);
}

// A search started by the reader's default action on "Chercher": the rows are read one by one,
// and the count and the chosen file are announced when they change.
TEST_F(WindowAccessibilityTest, AReaderStartsASearchReadsTheRowsAndHearsTheCount) {
  tree.Folder("ecole/docs");
  tree.File("modele.txt", "neuf");
  window.SetSearchRoot(tree.Root());
  SetFilter("docs");
  g_announced.clear();
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, OnNameChange,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);

  IAccessible* search = ObjectOf(Control(kBitBtnSearch));
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  search->Release();
  Pump();
  dialogs.file_answer = W(tree.Path("modele.txt"));
  Click(kBitBtnSelect);
  Pump();
  UnhookWinEvent(hook);

  EXPECT_EQ(Dump(Control(kListView1)), "33 Dossiers ou fichiers trouvés | 34 " + RowText(0));
  EXPECT_EQ(RowText(0), tree.Path("ecole/docs") + "\\");
  EXPECT_EQ(Dump(Control(kStatusBar1)), "23 | 41 Aide | 41 1 dossier(s) trouvé(s)");
  EXPECT_EQ(Dump(Control(kLabelFile)), "41 " + tree.Path("modele.txt"));
  const std::vector<std::pair<HWND, LONG>> expected = {{Control(kStatusBar1), 2},
                                                       {Control(kLabelFile), CHILDID_SELF}};
  EXPECT_EQ(g_announced, expected) << "the count part is the second part";
}

}  // namespace
}  // namespace oxl::test
