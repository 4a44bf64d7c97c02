// The system's own dialogs behind the window's seam, opened for real and answered by a timer
// that runs inside their modal loops, as a person would click.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/file_ops_dialogue.h"
#include "support/temp_tree.h"
#include "system_dialog_answerer.h"
#include "ui/win32/dialogs.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using ui::win32::SystemDialogs;

using SystemDialogsTest = WindowTest;

TEST_F(SystemDialogsTest, TheErrorBoxIsTitledErreurWithTheErrorIconAndOneButton) {
  // The program's own errors and a failed copy or deletion show the same box.
  const std::function<void(const std::wstring&)> shows[] = {
      [&](const std::wstring& text) { SystemDialogs().ShowError(Window(), text); },
      [&](const std::wstring& text) { SystemDialogs().ReportFileError(Window(), text); }};
  // A DialogAnswerer acts on one box and then stays idle, so each pass builds its own.
  for (const auto& show : shows) {
    SeenDialog seen;
    DialogAnswerer answer([&](HWND box) {
      seen = Look(box, Window());
      Press(box, IDOK);
    });
    // Blocks until the box closes. The answerer's timer fires inside the box's message loop, so
    // seen is filled by the time this returns.
    show(L"Choisir un fichier au préalable");
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(seen.title, L"Erreur");
    EXPECT_TRUE(Contains(seen.texts, L"Choisir un fichier au préalable"));
    EXPECT_TRUE(seen.has_icon);
    EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(seen.owner, Window()) << "the box belongs to the window, above it";
    EXPECT_FALSE(seen.owner_enabled) << "the box keeps the window disabled";
  }
}

TEST_F(SystemDialogsTest, TheOverwriteQuestionAnswersYesOrNo) {
  // Both answers are tried, since a function that returned a constant would pass with one: IDYES
  // must give true and IDNO false.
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
    EXPECT_EQ(seen.focused, IDNO) << "Enter presses the focused button: it replaces nothing";
    EXPECT_EQ(seen.owner, Window());
    EXPECT_FALSE(seen.owner_enabled);
  }
}

TEST_F(SystemDialogsTest, TheFolderPickerShowsItsTitleKeepsTheWindowDisabledAndCancels) {
  SeenDialog seen;
  // The state is read while the picker is still open; once it has closed, its texts are gone and
  // the window may be enabled again.
  DialogAnswerer answer([&](HWND picker) {
    seen = Look(picker, Window());
    Press(picker, IDCANCEL);
  });
  const auto folder = SystemDialogs().PickFolder(Window(), L"Sélectionner un répertoire", L"");
  ASSERT_TRUE(answer.Answered());
  EXPECT_FALSE(folder.has_value());
  EXPECT_TRUE(Contains(seen.texts, L"Sélectionner un répertoire"));
  EXPECT_FALSE(seen.owner_enabled);
}

TEST_F(SystemDialogsTest, TheFolderPickerOpensOnTheCurrentRoot) {
  TempTree tree;
  tree.Folder("Clients/Dupont/icones");
  // The root goes in with a final backslash, and the folder is expected back without it:
  // "Clients\Dupont\" in, "Clients\Dupont" out.
  const std::string root = tree.Path("Clients/Dupont") + "\\";
  DialogAnswerer answer([&](HWND picker) { Press(picker, IDOK); });
  const auto folder = SystemDialogs().PickFolder(Window(), L"Sélectionner un répertoire", W(root));
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(folder.has_value()) << "OK at once chooses the folder the picker opened on";
  EXPECT_EQ(*folder, W(tree.Path("Clients/Dupont")));
}

TEST_F(SystemDialogsTest, TheOverwriteQuestionNamesThePathAndOffersFourAnswers) {
  using core::OverwriteAnswer;
  // Parallel to answers by index: pressing texts[2], "Non", must return answers[2], kNo. The list
  // is also the order in which the buttons are expected when the box is read, so reordering it
  // means reordering both.
  const std::vector<std::wstring> texts = {L"Oui", L"Oui pour tous", L"Non", L"Non pour tous"};
  const OverwriteAnswer answers[] = {OverwriteAnswer::kYes, OverwriteAnswer::kYesToAll,
                                     OverwriteAnswer::kNo, OverwriteAnswer::kNoToAll};
  // The & is there because controls can take it as a shortcut mark. The text read back must hold
  // this exact path; one escaped as "&&" would not contain it.
  const std::wstring path = L"C:\\Clients\\Dupont & fils\\icones\\logo.ico";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SeenDialog seen;
    DialogAnswerer answer([&](HWND box) {
      seen = Look(box, Window());
      // The button is found by its text and pressed by the id it carries, which ties the words a
      // person reads to the answer returned without the test knowing the ids.
      PressButtonTitled(box, texts[i]);
    });
    const OverwriteAnswer answered = SystemDialogs().AskOverwrite(Window(), path);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(answered, answers[i]) << U8(texts[i]);
    EXPECT_EQ(seen.title, L"Confirmer le remplacement");
    EXPECT_TRUE(Contains(seen.texts, path)) << "the full path, its & as it stands";
    EXPECT_EQ(seen.button_texts, texts);
    EXPECT_TRUE(seen.has_icon);
    EXPECT_EQ(seen.default_button, IDNO) << "Enter replaces nothing";
    EXPECT_EQ(seen.focused, IDNO);
    EXPECT_EQ(seen.owner, Window());
    EXPECT_FALSE(seen.owner_enabled) << "the question is modal to the window";
  }
  // The close box replaces nothing and stops the command.
  DialogAnswerer answer([&](HWND box) { Press(box, IDCANCEL); });
  // The answerers of the loop were destroyed at the end of each pass, so the shared current_
  // pointer now belongs to the one just above.
  EXPECT_EQ(SystemDialogs().AskOverwrite(Window(), path), OverwriteAnswer::kStop);
  EXPECT_TRUE(answer.Answered());
}

// Échap typed for real at the question stops the command, as Échap does everywhere else.
TEST_F(SystemDialogsTest, EscapeTypedAtTheOverwriteQuestionStopsTheCommand) {
  DialogAnswerer answer([](HWND box) {
    // SendInput types into whichever window has the keyboard, not into a given handle, so the box
    // is brought to the front first.
    SetForegroundWindow(box);
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wVk = VK_ESCAPE;
    }
    // The first entry is the key going down and the second the same key coming up; without the
    // release, Échap would stay pressed for whatever runs next.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
  });
  EXPECT_EQ(SystemDialogs().AskOverwrite(Window(), L"C:\\Clients\\logo.ico"),
            core::OverwriteAnswer::kStop);
  EXPECT_TRUE(answer.Answered());
}

TEST_F(SystemDialogsTest, TheFailureReportShowsEveryLineInAReadOnlyScrollingText) {
  std::vector<std::wstring> failures;
  for (int i = 0; i < 40; ++i)
    failures.push_back(L"Impossible de supprimer C:\\Clients\\n" + std::to_wstring(i) +
                       L"\\logo.ico : fichier introuvable");
  SeenDialog seen;
  HWND owner_of_box = nullptr;
  DialogAnswerer answer([&](HWND box) {
    seen = Look(box, Window());
    owner_of_box = GetWindow(box, GW_OWNER);
    Press(box, IDOK);
  });
  SystemDialogs().ShowFailureReport(Window(), L"40 opérations sur 120 n'ont pas abouti", failures);
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(seen.title, L"Erreur");
  EXPECT_TRUE(seen.has_icon);
  EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
  EXPECT_EQ(owner_of_box, Window());
  EXPECT_FALSE(seen.owner_enabled);
  EXPECT_TRUE(Contains(seen.texts, L"40 opérations sur 120 n'ont pas abouti"));
  // An edit control breaks lines at a carriage return and line feed pair. Finding the first two
  // failures joined by one shows that they stand on separate, consecutive lines.
  EXPECT_TRUE(Contains(seen.texts, failures.front() + L"\r\n" + failures[1]));
  // The last line shows that nothing was cut off. The 40 lines come to about 2,830 characters with
  // their line breaks, within the 4,095 that Look reads from a control; a much longer list would
  // fail here because of that limit.
  EXPECT_TRUE(Contains(seen.texts, failures.back()));
  EXPECT_NE(seen.edit_style & ES_MULTILINE, 0);
  EXPECT_NE(seen.edit_style & ES_READONLY, 0)
      << "the lines can be selected and copied, not changed";
  EXPECT_NE(seen.edit_style & WS_VSCROLL, 0);
}

// Answers every dialog box that opens on this thread while it lives: "OK" where the box has
// one, otherwise "Non"; and notes what each one looked like.
class EveryBoxAnswerer {
 public:
  // With no window given, the timer's messages go to this thread's queue, and any message loop
  // running on it calls Tick, a box's own modal loop included.
  explicit EveryBoxAnswerer(HWND window) : window_(window) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~EveryBoxAnswerer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  std::vector<SeenDialog> seen;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // Null once the object is destroyed: KillTimer does not remove a timer message already waiting
    // in the queue, so a late tick must find nothing to do.
    EveryBoxAnswerer* self = current_;
    const HWND box = self != nullptr ? OpenWindowOfThisThread(kDialogClass) : nullptr;
    // A pressed box can still be open at the next tick, because the press is only posted.
    // Remembering its handle keeps it from being noted and pressed twice.
    if (box == nullptr || box == self->last_)
      return;
    self->last_ = box;
    self->seen.push_back(Look(box, self->window_));
    // GetDlgItem returns null when the box has no OK button, as with the overwrite question, which
    // then gets "Non".
    Press(box, GetDlgItem(box, IDOK) != nullptr ? IDOK : IDNO);
  }

  // A timer procedure receives no pointer of the caller's, so Tick reaches the object through this
  // static. Only one EveryBoxAnswerer may therefore live at a time.
  static inline EveryBoxAnswerer* current_ = nullptr;
  HWND window_;
  HWND last_ = nullptr;
  UINT_PTR timer_ = 0;
};

TEST_F(SystemDialogsTest, TheBoxesOfTheWindowsCommandsBelongToTheWindow) {
  SystemDialogs real;
  dialogs.real_boxes = &real;
  TempTree tree;
  tree.File("cible1/logo.ico", "ancien");  // the copy asks before replacing it
  tree.Folder("cible2/logo.ico");          // a folder in the way: the copy fails
  tree.File("modele/logo.ico", "nouveau");
  dialogs.folder_answer = W(tree.Root());
  ClickHeader();
  dialogs.file_answer = W(tree.Path("modele/logo.ico"));
  Click(ui::win32::kBitBtnSelect);

  EveryBoxAnswerer boxes(Window());
  Click(ui::win32::kBitBtnSearch);  // no filter yet: the error box
  SetFilter("cible");
  Click(ui::win32::kBitBtnSearch);
  Click(ui::win32::kBitBtnCopy);  // the overwrite question, then the report of the failure
  // One box from the search without a filter, then two from the copy: the question for cible1 and
  // the report for cible2. It is asserted rather than expected because the loop below indexes
  // three entries.
  ASSERT_EQ(boxes.seen.size(), 3u);
  const wchar_t* titles[] = {L"Erreur", L"Confirmer le remplacement", L"Erreur"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(U8(titles[i]));
    EXPECT_EQ(boxes.seen[i].title, titles[i]);
    EXPECT_EQ(boxes.seen[i].owner, Window());
    EXPECT_FALSE(boxes.seen[i].owner_enabled) << "modal to the window";
  }
  // The source holds "nouveau", so the old text shows that the refused file was left alone.
  EXPECT_EQ(tree.Read("cible1/logo.ico"), "ancien") << "answered Non";
  EXPECT_TRUE(IsWindowEnabled(Window())) << "the window is back once the boxes are closed";
}

TEST_F(SystemDialogsTest, ThePopUpMenuReturnsTheChosenItemOrNothing) {
  const std::vector<std::wstring> items = {L"Choisir le dossier de recherche…",
                                           L"Activer / désactiver la sélection",
                                           L"Copier les chemins"};
  RECT place;
  GetWindowRect(Window(), &place);
  {
    DialogAnswerer answer(
        [](HWND menu) {
          // A menu opens with no item highlighted: the first Down goes to item 0, the second to
          // item 1, and Return chooses it, hence the index 1 expected below.
          for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN})
            PostMessageW(menu, WM_KEYDOWN, key, 1);
        },
        kMenuClass);
    const auto chosen = SystemDialogs().ChooseFromMenu(Window(), {place.left, place.top}, items);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(chosen, std::optional<std::size_t>(1));
  }
  // EndMenu closes the menu with no item chosen, which must come back as an empty optional and not
  // as index 0. The block above has ended, so its answerer has already cleared current_ and cannot
  // disturb this one.
  DialogAnswerer answer([](HWND) { EndMenu(); }, kMenuClass);
  EXPECT_FALSE(SystemDialogs().ChooseFromMenu(Window(), {place.left, place.top}, items));
  EXPECT_TRUE(answer.Answered());
}

}  // namespace
}  // namespace oxl::test
