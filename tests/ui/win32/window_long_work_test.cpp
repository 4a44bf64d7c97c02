// Long work in the real window over real folder trees: the status bar's progress part during a
// walk and a command, Échap stopping each, one report of a command's failures, and the answers
// "pour tous" of the overwrite question. The window's own events drive each moment: a click or
// a key posted before the work starts is let in at its first step, and a scripted dialog acts
// while it is open in the middle of a command.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/file_ops_dialogue.h"
#include "support/temp_tree.h"
#include "ui/win32/control_table.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using core::OverwriteAnswer;
using namespace ui::win32;

class WindowLongWorkTest : public WindowTest {
 protected:
  // Échap pressed in the list, waiting in the queue.
  void QueueEscape() {
    PostMessageW(Control(kListView1), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(Control(kListView1), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  }
  // "clients/N/icones" for N from 0 to count - 1.
  void MakeClients(int count) {
    for (int i = 0; i < count; ++i)
      tree.Folder("clients/" + std::to_string(i) + "/icones");
    window.SetSearchRoot(tree.Root());
  }
  // `count` clients found and the model chosen; the first folder already holds an older logo,
  // so that the overwrite question comes at the first entry.
  void ReadyToCopyOverAnOlderLogo(int count) {
    MakeClients(count);
    tree.File("modele/logo.ico", "logo");
    Search("icones");
    ChooseSource(tree.Path("modele/logo.ico"));
    tree.File(RowFolder(0) + "logo.ico", "ancien");
  }
  // The tree-relative folder of row `row`, a listed folder, with its trailing delimiter.
  std::string RowFolder(int row) const { return RowText(row).substr(tree.Root().size()); }

  TempTree tree;
};

TEST_F(WindowLongWorkTest, AWalkShowsItsProgressInAPartOfItsOwnBesideThePreviousCount) {
  MakeClients(12);
  Search("clients\\1");
  const std::string previous = StatusText(1);
  ASSERT_EQ(previous, "6 dossier(s) trouvé(s)");  // 1, 10, 11 and their icones
  EXPECT_EQ(StatusPartCount(), 2) << "no progress part between two walks";

  // Seen from the file dialog that a click opens in the middle of the walk.
  int parts_meanwhile = 0;
  std::string progress_meanwhile, count_meanwhile;
  dialogs.while_file_dialog_open = [&] {
    parts_meanwhile = StatusPartCount();
    progress_meanwhile = StatusText(2);
    count_meanwhile = StatusText(1);
  };
  PostMessageW(Control(kBitBtnSelect), BM_CLICK, 0, 0);
  Search("icones");
  ASSERT_EQ(dialogs.file_dialog_starts.size(), 1u) << "the click waited for the walk's end";
  EXPECT_EQ(parts_meanwhile, 3);
  EXPECT_EQ(progress_meanwhile.rfind("1 dossier(s) lu(s), ", 0), 0u) << progress_meanwhile;
  EXPECT_NE(progress_meanwhile.find(" trouvé(s)"), std::string::npos) << progress_meanwhile;
  EXPECT_EQ(count_meanwhile, previous);

  EXPECT_EQ(StatusPartCount(), 2) << "the part goes with the walk";
  EXPECT_EQ(StatusText(1), "12 dossier(s) trouvé(s)");
}

TEST_F(WindowLongWorkTest, EscapeStopsAWalkAndKeepsTheListItsCountAndTheCommands) {
  MakeClients(12);
  Search("icones");
  ASSERT_EQ(RowCount(), 12);
  const std::string first_row = RowText(0);

  QueueEscape();
  Search("clients\\1");
  EXPECT_EQ(RowCount(), 12);
  EXPECT_EQ(RowText(0), first_row);
  EXPECT_EQ(StatusText(1), "12 dossier(s) trouvé(s)");
  EXPECT_TRUE(Enabled(kBitBtnSearch));
  EXPECT_TRUE(Enabled(kBitBtnCopy));
  EXPECT_FALSE(Enabled(kBitBtnDelete));
  EXPECT_FALSE(Enabled(kBitBtnReplace));
  EXPECT_EQ(StatusPartCount(), 3);
  EXPECT_EQ(StatusText(2), "Recherche interrompue");
  EXPECT_TRUE(dialogs.errors.empty()) << "Échap starts nothing";

  // The next search takes the message away.
  Search("clients\\1");
  EXPECT_EQ(RowCount(), 6);
  EXPECT_EQ(StatusPartCount(), 2);
}

TEST_F(WindowLongWorkTest, ACommandShowsHowFarItGotAndEscapeStopsItAtTheCurrentEntry) {
  MakeClients(4);
  tree.File("modele/logo.ico", "logo");
  Search("icones");
  ASSERT_EQ(RowCount(), 4);
  ChooseSource(tree.Path("modele/logo.ico"));
  // Every folder already holds another logo, so each entry asks; Échap comes during the second
  // question. The entries after it may have started meanwhile: they ask nothing more and write
  // nothing.
  for (int row = 0; row < 4; ++row)
    tree.File(RowFolder(row) + "logo.ico", "ancien");

  int questions = 0;
  int parts_meanwhile = 0;
  std::string progress_meanwhile;
  dialogs.overwrite_answers = {OverwriteAnswer::kYes, OverwriteAnswer::kYes};
  dialogs.while_asking_overwrite = [&] {
    if (++questions != 2)
      return;
    parts_meanwhile = StatusPartCount();
    progress_meanwhile = StatusText(2);
    QueueEscape();
    // Longer than the loop waits between two looks at the window, so that it looks at it once
    // this entry is answered and sees Échap there. Nothing depends on how long the copies take.
    Sleep(150);
  };
  Click(kBitBtnCopy);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(parts_meanwhile, 3);
  EXPECT_NE(progress_meanwhile.find(" / 4   Échap pour arrêter"), std::string::npos)
      << progress_meanwhile;
  EXPECT_EQ(StatusText(1), "Copie interrompue : 2 fichier(s) copié(s)")
      << "the entries handled before Échap";
  EXPECT_EQ(tree.Read(RowFolder(0) + "logo.ico"), "logo");
  EXPECT_EQ(tree.Read(RowFolder(1) + "logo.ico"), "logo") << "the current entry is finished";
  EXPECT_EQ(tree.Read(RowFolder(2) + "logo.ico"), "ancien");
  EXPECT_EQ(tree.Read(RowFolder(3) + "logo.ico"), "ancien");
  EXPECT_EQ(StatusPartCount(), 2);
  EXPECT_TRUE(Enabled(kBitBtnCopy));
}

// What each control looks like during long work, seen from a dialog the work opens meanwhile:
// off when it cannot act, and the pointer of work going on over the window.
struct Availability {
  std::vector<bool> enabled;  // in the order of kWatched
  bool busy_pointer = false;
};
constexpr ControlId kWatched[] = {kEditFiltre,   kBitBtnSelect,  kBitBtnSearch, kBitBtnCopy,
                                  kBitBtnDelete, kBitBtnReplace, kListView1};

TEST_F(WindowLongWorkTest, DuringACommandNothingThatCannotActLooksAvailable) {
  ReadyToCopyOverAnOlderLogo(3);
  Availability meanwhile;
  dialogs.overwrite_answers = {OverwriteAnswer::kYes};
  dialogs.while_asking_overwrite = [&] {
    for (const ControlId id : kWatched)
      meanwhile.enabled.push_back(Enabled(id));
    SendMessageW(Control(kEditFiltre), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(kEditFiltre)),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    meanwhile.busy_pointer = GetCursor() == LoadCursorW(nullptr, IDC_APPSTARTING);
  };
  Click(kBitBtnCopy);
  EXPECT_EQ(meanwhile.enabled, std::vector<bool>(std::size(kWatched), false));
  EXPECT_TRUE(meanwhile.busy_pointer);

  // Once it has ended, each is as the list makes it.
  std::vector<bool> after;
  for (const ControlId id : kWatched)
    after.push_back(Enabled(id));
  EXPECT_EQ(after, (std::vector<bool>{true, true, true, true, false, false, true}));
  SendMessageW(Control(kEditFiltre), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(kEditFiltre)),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_APPSTARTING));
}

TEST_F(WindowLongWorkTest, DuringASearchOnlyChercherWaitsAndTheStatusBarSaysHowToStop) {
  MakeClients(12);
  Search("icones");
  Availability meanwhile;
  std::string progress_meanwhile;
  dialogs.while_file_dialog_open = [&] {
    for (const ControlId id : kWatched)
      meanwhile.enabled.push_back(Enabled(id));
    progress_meanwhile = StatusText(2);
  };
  PostMessageW(Control(kBitBtnSelect), BM_CLICK, 0, 0);
  Search("clients");
  ASSERT_EQ(dialogs.file_dialog_starts.size(), 1u);
  EXPECT_EQ(meanwhile.enabled, (std::vector<bool>{true, true, false, true, false, false, true}));
  EXPECT_NE(progress_meanwhile.find(" trouvé(s)   Échap pour arrêter"), std::string::npos)
      << progress_meanwhile;
}

TEST_F(WindowLongWorkTest, ClosingDuringACommandStopsItAtItsEntryAndClosesOnceItHasEnded) {
  MakeClients(4);
  tree.File("modele/logo.ico", "logo");
  Search("icones");
  ASSERT_EQ(RowCount(), 4);
  ChooseSource(tree.Path("modele/logo.ico"));
  const std::vector<std::string> folders = {RowFolder(0), RowFolder(1), RowFolder(2), RowFolder(3)};
  for (const std::string& folder : folders)
    tree.File(folder + "logo.ico", "ancien");
  int questions = 0;
  bool open_while_asked = false;
  dialogs.overwrite_answers = {OverwriteAnswer::kYes, OverwriteAnswer::kYes};
  dialogs.while_asking_overwrite = [&] {
    if (++questions != 2)
      return;
    // As a box's own message loop would hand it on: the close reaches the window in the middle
    // of the command.
    SendMessageW(Window(), WM_CLOSE, 0, 0);
    open_while_asked = IsWindow(Window()) != FALSE;
  };
  Click(kBitBtnCopy);
  EXPECT_EQ(questions, 2);
  EXPECT_TRUE(open_while_asked) << "never closed in the middle of an entry";
  EXPECT_FALSE(IsWindow(Window())) << "closed once the command had stopped";
  EXPECT_EQ(tree.Read(folders[0] + "logo.ico"), "logo");
  EXPECT_EQ(tree.Read(folders[1] + "logo.ico"), "logo") << "the current entry is finished";
  EXPECT_EQ(tree.Read(folders[2] + "logo.ico"), "ancien");
  EXPECT_EQ(tree.Read(folders[3] + "logo.ico"), "ancien");
}

TEST_F(WindowLongWorkTest, ACommandHandlesNoOtherInputOfTheUser) {
  ReadyToCopyOverAnOlderLogo(3);
  SetFocus(Control(kEditFiltre));
  dialogs.overwrite_answers = {OverwriteAnswer::kYes};
  dialogs.while_asking_overwrite = [&] {
    // Typed into the filter, and a click on "...", while the command runs.
    PostMessageW(Control(kEditFiltre), WM_KEYDOWN, 'Z', 1);
    PostMessageW(Control(kEditFiltre), WM_CHAR, 'z', 1);
    PostMessageW(Control(kBitBtnSelect), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(Control(kBitBtnSelect), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Sleep(150);  // past the loop's wait between two looks at the window
  };
  const std::size_t file_dialogs_before = dialogs.file_dialog_starts.size();
  Click(kBitBtnCopy);
  EXPECT_EQ(StatusText(1), "3 fichier(s) copié(s)");
  EXPECT_EQ(Text(kEditFiltre), "icones") << "the key was dropped, not kept for later";
  EXPECT_EQ(dialogs.file_dialog_starts.size(), file_dialogs_before) << "the click too";
}

TEST_F(WindowLongWorkTest, EscapeBeforeTheFirstEntryHandlesNone) {
  MakeClients(3);
  tree.File("modele/logo.ico", "logo");
  Search("icones");
  ChooseSource(tree.Path("modele/logo.ico"));
  QueueEscape();
  Click(kBitBtnCopy);
  EXPECT_EQ(StatusText(1), "Copie interrompue : 0 fichier(s) copié(s)");
  for (int row = 0; row < RowCount(); ++row)
    EXPECT_FALSE(tree.Exists(RowFolder(row) + "logo.ico")) << row;
}

TEST_F(WindowLongWorkTest, EveryFailureOfACommandGoesIntoOneReport) {
  MakeClients(5);
  for (int i = 0; i < 5; ++i)
    tree.File("clients/" + std::to_string(i) + "/icones/logo.ico", "logo");
  Search("icones\\logo.ico");
  ASSERT_EQ(RowCount(), 5);
  // Three of the listed files are gone by the time Delete reaches them.
  std::vector<std::string> gone;
  for (int row : {0, 2, 4}) {
    gone.push_back(RowText(row));
    std::filesystem::remove(std::filesystem::u8path(RowText(row)));
  }
  Click(kBitBtnDelete);
  ASSERT_EQ(dialogs.failure_reports.size(), 1u);
  const ScriptedDialogs::FailureReport& report = dialogs.failure_reports.front();
  EXPECT_EQ(report.summary, L"3 opérations sur 5 n'ont pas abouti");
  ASSERT_EQ(report.failures.size(), 3u);
  for (std::size_t i = 0; i < gone.size(); ++i)
    EXPECT_NE(report.failures[i].find(W(gone[i])), std::wstring::npos) << U8(report.failures[i]);
  EXPECT_TRUE(dialogs.file_errors.empty()) << "no box per failure";
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(dialogs.owners.back(), Window());
  EXPECT_FALSE(tree.Exists("clients/1/icones/logo.ico"));
  EXPECT_FALSE(tree.Exists("clients/3/icones/logo.ico"));
}

TEST_F(WindowLongWorkTest, AnAnswerForAllHoldsUntilTheCommandEnds) {
  struct Case {
    OverwriteAnswer answer;
    const char* content_after;
  };
  for (const Case& c :
       {Case{OverwriteAnswer::kYesToAll, "logo"}, Case{OverwriteAnswer::kNoToAll, "ancien"}}) {
    TempTree own;
    for (int i = 0; i < 3; ++i)
      own.File("clients/" + std::to_string(i) + "/icones/logo.ico", "ancien");
    own.File("modele/logo.ico", "logo");
    window.SetSearchRoot(own.Root());
    Search("icones");
    ASSERT_EQ(RowCount(), 3);
    ChooseSource(own.Path("modele/logo.ico"));
    dialogs.four_answer_questions.clear();
    dialogs.overwrite_answers = {c.answer};
    Click(kBitBtnCopy);
    ASSERT_EQ(dialogs.four_answer_questions.size(), 1u) << "asked once for the three";
    EXPECT_EQ(dialogs.four_answer_questions.front(), W(RowText(0) + "logo.ico"))
        << "the question names the full destination path";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(own.Read("clients/" + std::to_string(i) + "/icones/logo.ico"), c.content_after);
    EXPECT_TRUE(dialogs.overwrite_questions.empty()) << "only the four-answer question";
    EXPECT_TRUE(dialogs.failure_reports.empty());

    // The next command asks again.
    if (c.answer == OverwriteAnswer::kNoToAll) {
      dialogs.overwrite_answers = {OverwriteAnswer::kNo, OverwriteAnswer::kNo,
                                   OverwriteAnswer::kNo};
      Click(kBitBtnCopy);
      EXPECT_EQ(dialogs.four_answer_questions.size(), 4u);
    }
  }
}

// While the progress narrows the hint panel, a hint too long for it shows its first whole
// words and « … », within the panel; once the work has ended, the whole hint again.
TEST_F(WindowLongWorkTest, WhileTheProgressShowsTheHintPanelEndsOnAWholeWordAndAnEllipsis) {
  MakeClients(12);
  Search("clients\\1");
  const std::vector<ControlId> hovered = {kBitBtnReplace, kBitBtnSearch, kListView1};
  struct Seen {
    std::wstring whole;
    std::wstring shown;
    int shown_width = 0;
    int panel_width = 0;
  };
  std::vector<Seen> seen;
  dialogs.while_file_dialog_open = [&] {
    const HWND status = Control(kStatusBar1);
    for (const ControlId id : hovered) {
      HoverOver(id);
      Seen one;
      one.whole = W(std::string(ui::win32::Control(id).hint));
      one.shown = W(StatusText(0));
      RECT part{};
      SendMessageW(status, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
      one.panel_width = part.right - part.left;
      HDC context = GetDC(status);
      const HGDIOBJ previous =
          SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint32W(context, one.shown.c_str(), static_cast<int>(one.shown.size()),
                            &extent);
      SelectObject(context, previous);
      ReleaseDC(status, context);
      one.shown_width = extent.cx;
      seen.push_back(one);
    }
  };
  PostMessageW(Control(kBitBtnSelect), BM_CLICK, 0, 0);
  Search("icones");
  ASSERT_EQ(seen.size(), hovered.size());
  int shortened = 0;
  for (const Seen& one : seen) {
    SCOPED_TRACE(U8(one.whole));
    EXPECT_LT(one.shown_width, one.panel_width);
    if (one.shown == one.whole)
      continue;
    ++shortened;
    ASSERT_FALSE(one.shown.empty());
    EXPECT_EQ(one.shown.back(), L'\u2026');
    const std::wstring words = one.shown.substr(0, one.shown.size() - 1);
    EXPECT_EQ(one.whole.rfind(words, 0), 0u) << "the hint's beginning";
    EXPECT_EQ(one.whole[words.size()], L' ') << "cut after a whole word";
  }
  EXPECT_GE(shortened, 1) << "the long hints do not fit beside the progress";

  EXPECT_EQ(StatusPartCount(), 2);
  HoverOver(kBitBtnReplace);
  EXPECT_EQ(StatusText(0), ui::win32::Control(kBitBtnReplace).hint);
}

}  // namespace
}  // namespace oxl::test
