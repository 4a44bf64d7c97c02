// The window as a screen reader reads it through Microsoft Active Accessibility: each control's
// object from AccessibleObjectFromWindow, its name and role, compared with what a reader should
// say; the name changes announced when the source file, the count and the root change; the
// list header by the root it shows; and the rows switched off by real clicks and keys, read
// from the objects the announced changes lead to, as a reader finds them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_tree.h"
#include "support/wide_tree_win32.h"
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

std::wstring ReadValue(IAccessible& accessible, LONG id) {
  std::wstring read;
  BSTR value = nullptr;
  if (SUCCEEDED(accessible.get_accValue(Child(id), &value)) && value != nullptr) {
    read = value;
    SysFreeString(value);
  }
  return read;
}

LONG ReadState(IAccessible& accessible, LONG id) {
  VARIANT state;
  VariantInit(&state);
  if (SUCCEEDED(accessible.get_accState(Child(id), &state)) && state.vt == VT_I4)
    return state.lVal;
  return 0;
}

// A row as a reader says it: its name, its value, and whether it is checked.
std::string RowAsRead(IAccessible& accessible, LONG id) {
  return U8(ReadChild(accessible, id).name) + " | " + U8(ReadValue(accessible, id)) +
         ((ReadState(accessible, id) & STATE_SYSTEM_CHECKED) != 0 ? " | coché" : " | non coché");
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

// The state changes announced to readers: for each, the row as read from the object that
// AccessibleObjectFromEvent gives for it, as a reader reads it then.
std::vector<std::string> g_state_changes;

void CALLBACK OnStateChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
  if (event != EVENT_OBJECT_STATECHANGE)
    return;
  IAccessible* accessible = nullptr;
  VARIANT part;
  VariantInit(&part);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), &accessible, &part)) ||
      accessible == nullptr) {
    g_state_changes.push_back("no object");
    return;
  }
  g_state_changes.push_back(std::to_string(part.lVal) + " " + RowAsRead(*accessible, part.lVal));
  accessible->Release();
}

// Listens to the state changes announced to readers from its start until Heard().
class StateChangeListener {
 public:
  StateChangeListener() {
    g_state_changes.clear();
    hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr,
                            OnStateChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ~StateChangeListener() { Stop(); }
  StateChangeListener(const StateChangeListener&) = delete;
  StateChangeListener& operator=(const StateChangeListener&) = delete;

  bool Listening() const { return hook_ != nullptr; }
  std::vector<std::string> Heard() {
    Stop();
    return g_state_changes;
  }

 private:
  void Stop() {
    if (hook_ != nullptr)
      UnhookWinEvent(hook_);
    hook_ = nullptr;
  }
  HWINEVENTHOOK hook_ = nullptr;
};

class WindowAccessibilityTest : public WindowTest {
 protected:
  HWND Header() const { return ListView_GetHeader(Control(kListView1)); }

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
  EXPECT_EQ(Dump(Header()), "25 Dossier de recherche : " + HeaderText());
}

// At start the header shows the drive r:\ when there is one, else the program's own folder with
// its final « \ », as a drive root shows its own; a reader names the header after it. Its
// default action opens the folder picker, and the new root is announced.
TEST_F(WindowAccessibilityTest, TheHeaderIsReadAsTheRootItShowsAndItsActionChoosesAnother) {
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  const DWORD r_drive = GetFileAttributesW(L"r:\\");
  const std::string expected_root =
      r_drive != INVALID_FILE_ATTRIBUTES && (r_drive & FILE_ATTRIBUTE_DIRECTORY) != 0
          ? "r:\\"
          : U8(program.substr(0, program.rfind(L'\\') + 1));
  EXPECT_EQ(HeaderText(), expected_root);
  EXPECT_EQ(expected_root.back(), '\\');
  EXPECT_EQ(Dump(Header()), "25 Dossier de recherche : " + expected_root);

  IAccessible* header = ObjectOf(Header());
  ASSERT_NE(header, nullptr);
  BSTR action = nullptr;
  ASSERT_EQ(header->get_accDefaultAction(Child(CHILDID_SELF), &action), S_OK);
  EXPECT_EQ(U8(action), "Choisir le dossier de recherche");
  SysFreeString(action);

  g_announced.clear();
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, OnNameChange,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  dialogs.folder_answer = W(tree.Path("ecole"));
  tree.Folder("ecole");
  EXPECT_EQ(header->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  Pump();
  UnhookWinEvent(hook);
  header->Release();

  EXPECT_EQ(dialogs.folder_titles, std::vector<std::wstring>{L"Sélectionner un répertoire"});
  EXPECT_EQ(Dump(Header()), "25 Dossier de recherche : " + tree.Path("ecole") + "\\");
  const std::vector<std::pair<HWND, LONG>> expected = {{Header(), CHILDID_SELF}};
  EXPECT_EQ(g_announced, expected);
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

// A row switched off by a real double-click reads « désactivé » and unchecked, the others
// « activé » and checked; Space, typed for real, switches it on again. Each change is announced,
// and the object it leads to reads the row's new state.
TEST_F(WindowAccessibilityTest, ARowSwitchedOffReadsAsSuchAndEachToggleIsAnnounced) {
  for (const char* folder : {"a/docs", "b/docs", "c/docs"})
    tree.Folder(folder);
  window.SetSearchRoot(tree.Root());
  Search("docs");
  ASSERT_EQ(RowCount(), 3);
  ShowOnScreen();
  SetForegroundWindow(Window());
  Pump();

  StateChangeListener listener;
  ASSERT_TRUE(listener.Listening());

  // A double-click of the mouse on the second row.
  const HWND list = Control(kListView1);
  RECT row{};
  row.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
  POINT middle{row.left + 20, (row.top + row.bottom) / 2};
  ClientToScreen(list, &middle);
  INPUT clicks[5] = {};
  for (INPUT& input : clicks)
    input.type = INPUT_MOUSE;
  clicks[0].mi.dx = MulDiv(middle.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  clicks[0].mi.dy = MulDiv(middle.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  clicks[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  clicks[1].mi.dwFlags = clicks[3].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[2].mi.dwFlags = clicks[4].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(5, clicks, sizeof(INPUT)), 5u);
  Pump();
  ASSERT_EQ(RowImage(1), 0) << "the double-click switched the row off";

  IAccessible* accessible = ObjectOf(list);
  ASSERT_NE(accessible, nullptr);
  const std::vector<std::string> rows = {RowAsRead(*accessible, 1), RowAsRead(*accessible, 2),
                                         RowAsRead(*accessible, 3)};
  accessible->Release();
  EXPECT_EQ(rows, (std::vector<std::string>{RowText(0) + " | activé | coché",
                                            RowText(1) + " | désactivé | non coché",
                                            RowText(2) + " | activé | coché"}));

  // Space on the selected row, from the keyboard.
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_SPACE;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(GetFocus(), list);
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  Pump();

  EXPECT_EQ(RowImage(1), 1);
  EXPECT_EQ(listener.Heard(),
            (std::vector<std::string>{"2 " + RowText(1) + " | désactivé | non coché",
                                      "2 " + RowText(1) + " | activé | coché"}));
}

// Space over a few selected rows announces each of them, from the top; over many (Ctrl+A in a long
// list) it announces the focused row only, so that a reader is not flooded.
TEST_F(WindowAccessibilityTest, SpaceOverManyRowsAnnouncesTheFocusedOneOnly) {
  for (int i = 0; i < 40; ++i)
    tree.Folder("clients/" + std::to_string(i) + "/docs");
  window.SetSearchRoot(tree.Root());
  Search("docs");
  ASSERT_EQ(RowCount(), 40);
  const HWND list = Control(kListView1);
  struct Case {
    std::vector<int> selected;  // the last one has the focus
    std::vector<std::string> announced;
  };
  const Case cases[] = {
      {{4, 1, 7},
       {"2 " + RowText(1) + " | désactivé | non coché",
        "5 " + RowText(4) + " | désactivé | non coché",
        "8 " + RowText(7) + " | désactivé | non coché"}},
      {{}, {}},  // nothing selected: nothing switched, nothing said
  };
  for (const Case& c : cases) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const int row : c.selected)
      ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    StateChangeListener listener;
    PressKey(list, VK_SPACE);
    EXPECT_EQ(listener.Heard(), c.announced);
  }

  // Every row, the focus on the sixth.
  ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(list, 5, LVIS_FOCUSED, LVIS_FOCUSED);
  StateChangeListener listener;
  PressKey(list, VK_SPACE);
  const std::vector<std::string> heard = listener.Heard();
  EXPECT_EQ(RowImage(0), 0) << "every row switched";
  EXPECT_EQ(heard, std::vector<std::string>{"6 " + RowText(5) + " | désactivé | non coché"});
}

// A row of a path beyond a thousand characters, as a deep share holds, is read whole.
TEST_F(WindowAccessibilityTest, ARowOfAVeryLongPathIsReadWhole) {
  std::string folder = tree.Root() + "chaine";
  while (folder.size() < 1500)
    folder += "\\" + std::string(60, 'p');
  folder += "\\docs";
  ASSERT_TRUE(MakeFoldersWide(folder));
  window.SetSearchRoot(tree.Root());
  Search("docs");
  ASSERT_EQ(RowCount(), 1);
  IAccessible* accessible = ObjectOf(Control(kListView1));
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(U8(ReadChild(*accessible, 1).name), folder + "\\");
  accessible->Release();
  RemoveTreeWide(tree.Root() + "chaine");
}

}  // namespace
}  // namespace oxl::test
