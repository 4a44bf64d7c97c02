// Long work in the real window: the progress part of the status bar during a search and a
// command, Échap stopping each, the overwrite question answered once for all, and the one
// report of a command's failures. The events that a user would make during the work are sent
// from a timer that fires inside the work's own event processing, so nothing depends on time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/path.h"
#include "qt_strings.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

using core::OverwriteAnswer;

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(FromUtf8(path), std::ios::binary) << content;
}
std::string ReadFile(const std::string& path) {
  std::ifstream in(FromUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class WindowLongWorkTest : public ::testing::Test {
 protected:
  WindowLongWorkTest() {
    for (const char* school : {"ecole", "college", "lycee"})
      tree.Folder(std::string("cible/") + school + "/docs");
    tree.File("modeles/modele.txt", "neuf");
    ui.window.SetSearchRoot(tree.Path("cible") + platform::PathDelim());
  }

  QLabel* ProgressPart() const { return ui.Child<QLabel>("StatusPanel2"); }
  // The count and the progress part show their whole texts, side by side inside the bar.
  bool CountAndProgressFit() const {
    const QLabel* count = ui.Child<QLabel>("StatusPanel1");
    const QLabel* progress = ProgressPart();
    const auto whole = [](const QLabel* panel) {
      return panel->contentsRect().width() - panel->indent() >=
             panel->fontMetrics().horizontalAdvance(panel->text());
    };
    return whole(count) && whole(progress) && count->geometry().right() < progress->x() &&
           progress->geometry().right() < progress->parentWidget()->width();
  }
  bool ProgressShown() const { return ProgressPart()->isVisibleTo(&ui.window); }
  QTreeView* List() const { return ui.Child<QTreeView>("ListView1"); }

  void Search(const QString& filter) {
    ui.TypeFilter(filter);
    ui.Click("BitBtnSearch");
  }
  // The three "docs" folders listed, the model chosen, each folder already holding an older
  // copy when `older_copies`.
  void ReadyToCopy(bool older_copies) {
    Search("docs");
    ASSERT_EQ(ui.ListedPaths().size(), 3);
    if (older_copies) {
      for (const QString& folder : ui.ListedPaths())
        WriteFile(folder.toStdString() + "modele.txt", "ancien");
    }
    ui.dialogs.file_answer = Q(tree.Path("modeles/modele.txt"));
    ui.Click("BitBtnSelect");
  }
  std::string CopyIn(int row) const { return ui.ListedPaths()[row].toStdString() + "modele.txt"; }
  std::string ReadCopy(int row) const { return ReadFile(CopyIn(row)); }

  TempTree tree;
  WindowHarness ui;
};

TEST_F(WindowLongWorkTest, ASearchShowsItsProgressAndEscapeStopsItKeepingTheOldList) {
  for (int i = 0; i < 200; ++i)
    tree.Folder("cible/archives/annee" + std::to_string(i) + "/dossier");
  Search("docs");
  const QStringList before = ui.ListedPaths();
  ASSERT_EQ(before.size(), 3);
  EXPECT_FALSE(ProgressShown());  // a finished search leaves no progress part

  bool ran = false, shown = false, fit = false;
  QString progress, count;
  QTimer::singleShot(0, &ui.window, [&] {
    ran = true;
    shown = ProgressShown();
    fit = CountAndProgressFit();
    progress = ProgressPart()->text();
    count = ui.CountPanel();
    QTest::keyClick(List(), Qt::Key_Escape);
  });
  Search("dossier");
  ASSERT_TRUE(ran);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(
      QRegularExpression(U("^[0-9\u00a0]+ dossier\\(s\\) lu\\(s\\), [0-9\u00a0]+ trouvé\\(s\\)   "
                           "Échap pour arrêter$"))
          .match(progress)
          .hasMatch())
      << progress.toStdString();
  EXPECT_EQ(count, U("3 dossier(s) trouvé(s)"));  // panel 1 keeps the previous count

  EXPECT_EQ(ui.ListedPaths(), before);
  EXPECT_EQ(ui.CountPanel(), U("3 dossier(s) trouvé(s)"));
  EXPECT_TRUE(ui.Button("BitBtnSearch")->isEnabled());
  EXPECT_TRUE(ui.Button("BitBtnCopy")->isEnabled());
  EXPECT_FALSE(ui.Button("BitBtnDelete")->isEnabled());
  EXPECT_TRUE(ProgressShown());
  EXPECT_EQ(ProgressPart()->text(), U("Recherche interrompue"));
  EXPECT_TRUE(CountAndProgressFit());

  Search("dossier");  // not stopped this time: the new list, and the part goes away
  EXPECT_EQ(ui.ListedPaths().size(), 200);
  EXPECT_EQ(ui.CountPanel(), U("200 dossier(s) trouvé(s)"));
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(ui.Child<QLabel>("StatusPanel0")->width(), 300);  // the form's places again
}

TEST_F(WindowLongWorkTest, ACommandShowsHowFarItIsAndHandlesNoInputButEscape) {
  ReadyToCopy(false);
  bool ran = false;
  QString progress;
  QTimer::singleShot(0, &ui.window, [&] {
    ran = true;
    progress = ProgressShown() ? ProgressPart()->text() : QString();
    QTest::keyClick(List(), Qt::Key_Space);  // would switch entries off: dropped
    QTest::mouseClick(ui.Button("BitBtnSearch"), Qt::LeftButton);
    QTest::keyClick(List(), Qt::Key_Escape);
  });
  ui.Click("BitBtnCopy");
  ASSERT_TRUE(ran);
  EXPECT_EQ(progress, U("0 / 3   Échap pour arrêter"));
  // Échap came before the first entry: none was handled.
  EXPECT_EQ(ui.CountPanel(), U("Copie interrompue : 0 fichier(s) copié(s)"));
  for (int row = 0; row < 3; ++row)
    EXPECT_FALSE(std::filesystem::exists(FromUtf8(CopyIn(row)))) << row;
  EXPECT_EQ(ui.window.Handlers().FoundList().ActiveCount(), 3u);
  EXPECT_EQ(ui.ListedPaths().size(), 3);  // the click on "Chercher" started no search
  EXPECT_FALSE(ProgressShown());
  EXPECT_TRUE(ui.Button("BitBtnCopy")->isEnabled());
}

// The controls as they are during long work, seen from inside it.
struct SeenDuringWork {
  bool ran = false;
  QStringList enabled;  // the names of the controls that can be used
  bool busy_pointer = false;
  bool focus_in_a_control = false;
};

// Échap as the window system hands it to the window after a click on a button that the click
// has switched off: whatever has the focus, if anything.
TEST_F(WindowLongWorkTest, EscapeStopsWorkStartedWithTheMouseWhereverTheFocusIs) {
  const char* const watched[] = {"EditFiltre",   "BitBtnSelect",  "BitBtnSearch", "BitBtnCopy",
                                 "BitBtnDelete", "BitBtnReplace", "ListView1"};
  const auto seen_now = [&](SeenDuringWork& seen) {
    seen.ran = true;
    for (const char* name : watched) {
      if (ui.Child<QWidget>(name)->isEnabled())
        seen.enabled << QString::fromLatin1(name);
    }
    seen.busy_pointer = ui.window.cursor().shape() == Qt::BusyCursor &&
                        ui.Child<QWidget>("EditFiltre")->cursor().shape() == Qt::BusyCursor;
    seen.focus_in_a_control =
        QApplication::focusWidget() != nullptr && QApplication::focusWidget() != &ui.window;
    QTest::keyClick(ui.window.windowHandle(), Qt::Key_Escape);
  };

  ReadyToCopy(false);
  SeenDuringWork copying;
  QTimer::singleShot(0, &ui.window, [&] { seen_now(copying); });
  QTest::mouseClick(ui.Button("BitBtnCopy"), Qt::LeftButton);
  ASSERT_TRUE(copying.ran);
  EXPECT_EQ(copying.enabled, QStringList()) << "nothing acts during a command";
  EXPECT_TRUE(copying.busy_pointer);
  EXPECT_FALSE(copying.focus_in_a_control);
  EXPECT_EQ(ui.CountPanel(), U("Copie interrompue : 0 fichier(s) copié(s)"));
  for (int row = 0; row < 3; ++row)
    EXPECT_FALSE(std::filesystem::exists(FromUtf8(CopyIn(row)))) << row;
  EXPECT_EQ(ui.window.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(ui.Child<QWidget>("EditFiltre")->cursor().shape(), Qt::IBeamCursor);
  EXPECT_TRUE(ui.Child<QWidget>("EditFiltre")->isEnabled());

  for (int i = 0; i < 200; ++i)
    tree.Folder("cible/archives/annee" + std::to_string(i) + "/dossier");
  ui.TypeFilter("dossier");
  SeenDuringWork searching;
  QTimer::singleShot(0, &ui.window, [&] { seen_now(searching); });
  QTest::mouseClick(ui.Button("BitBtnSearch"), Qt::LeftButton);
  ASSERT_TRUE(searching.ran);
  EXPECT_EQ(searching.enabled,
            (QStringList{"EditFiltre", "BitBtnSelect", "BitBtnCopy", "ListView1"}))
      << "the other controls act on the previous list";
  EXPECT_TRUE(searching.busy_pointer);
  EXPECT_EQ(ui.ListedPaths().size(), 3) << "the stopped walk kept the previous list";
  EXPECT_EQ(ProgressPart()->text(), U("Recherche interrompue"));
}

TEST_F(WindowLongWorkTest, ClosingDuringACommandStopsItAndClosesOnceItHasStopped) {
  ReadyToCopy(false);
  bool still_open = false;
  QTimer::singleShot(0, &ui.window, [&] {
    ui.window.close();
    still_open = ui.window.isVisible();
  });
  ui.Click("BitBtnCopy");
  EXPECT_TRUE(still_open);  // never in the middle of an entry
  EXPECT_FALSE(ui.window.isVisible());
  EXPECT_EQ(ui.CountPanel(), U("Copie interrompue : 0 fichier(s) copié(s)"));
}

TEST_F(WindowLongWorkTest, EscapeDuringAnEntryStopsTheCommandAfterIt) {
  ReadyToCopy(true);
  ui.dialogs.overwrite_answers = {OverwriteAnswer::kYes, OverwriteAnswer::kYes,
                                  OverwriteAnswer::kYes};
  ui.dialogs.on_ask_overwrite = [&] {
    if (ui.dialogs.overwrite_questions.size() == 2)
      QTest::keyClick(List(), Qt::Key_Escape);
  };
  ui.Click("BitBtnCopy");
  EXPECT_EQ(ui.dialogs.overwrite_questions.size(), 2u);
  EXPECT_EQ(ui.CountPanel(), U("Copie interrompue : 2 fichier(s) copié(s)"));
  EXPECT_EQ(ReadCopy(0), "neuf");
  EXPECT_EQ(ReadCopy(1), "neuf");  // the entry being handled is finished
  EXPECT_EQ(ReadCopy(2), "ancien");

  ui.dialogs.overwrite_answers = {OverwriteAnswer::kYesToAll};  // the next command starts afresh
  ui.Click("BitBtnCopy");
  EXPECT_EQ(ui.CountPanel(), U("3 fichier(s) copié(s)"));
  EXPECT_EQ(ReadCopy(2), "neuf");
}

TEST_F(WindowLongWorkTest, EscapeAtTheOverwriteQuestionStopsTheCommandInsteadOfAnsweringNon) {
  ReadyToCopy(true);
  // The real box each time: « Oui » clicked at the first question, Échap typed at the second.
  int asked = 0;
  QPointer<QMessageBox> answered;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == answered || !box->isVisible())
      return;
    answered = box;
    if (++asked == 1) {
      QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      return;
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && focus->window() == box ? focus : box, Qt::Key_Escape);
  });
  poll.start(5);
  ui.Click("BitBtnCopy");
  poll.stop();
  EXPECT_EQ(asked, 2) << "no question after Échap";
  EXPECT_EQ(ReadCopy(0), "neuf");
  EXPECT_EQ(ReadCopy(1), "ancien");
  EXPECT_EQ(ReadCopy(2), "ancien");
  EXPECT_EQ(ui.CountPanel(), U("Copie interrompue : 1 fichier(s) copié(s)"));
  EXPECT_FALSE(ProgressShown());
}

TEST_F(WindowLongWorkTest, AnAnswerForAllHoldsForTheRestOfTheCommand) {
  const struct {
    const char* answer;
    const char* copied;
    const char* count;  // « Non pour tous » keeps every file: none is copied
  } cases[] = {{"Oui pour tous", "neuf", "3 fichier(s) copié(s)"},
               {"Non pour tous", "ancien", "0 fichier(s) copié(s)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ReadyToCopy(true);
    BoxAnswerer boxes({U(c.answer)});
    ui.Click("BitBtnCopy");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, U("Confirmer le remplacement"));
    EXPECT_EQ(boxes.seen[0].text,
              U("Le fichier « ") + Q(CopyIn(0)) + U(" » existe déjà. Voulez-vous le remplacer ?"));
    QStringList buttons = boxes.seen[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{U("Non"), U("Non pour tous"), U("Oui"), U("Oui pour tous")}));
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(ReadCopy(row), c.copied) << row;
    EXPECT_EQ(ui.CountPanel(), U(c.count));
  }
}

TEST_F(WindowLongWorkTest, SeveralFailuresMakeOneReportAtTheEnd) {
  Search("docs");
  ASSERT_EQ(ui.ListedPaths().size(), 3);
  // Two listed folders have become files: nothing can be copied into them.
  for (const char* school : {"ecole", "lycee"}) {
    const std::string folder = std::string("cible/") + school + "/docs";
    std::filesystem::remove(tree.FsPath(folder));
    tree.File(folder, "un fichier");
  }
  ui.dialogs.file_answer = Q(tree.Path("modeles/modele.txt"));
  ui.Click("BitBtnSelect");

  BoxAnswerer boxes;
  ui.Click("BitBtnCopy");
  ASSERT_EQ(boxes.seen.size(), 1u);
  const SeenBox& report = boxes.seen[0];
  EXPECT_EQ(report.title, U("Erreur"));
  EXPECT_EQ(report.icon, QMessageBox::Critical);
  EXPECT_EQ(report.text, U("2 opérations sur 3 n'ont pas abouti"));
  EXPECT_EQ(report.buttons, QStringList{"OK"});
  EXPECT_TRUE(report.lines_read_only);
  const QStringList lines = report.lines.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << report.lines.toStdString();
  EXPECT_EQ(lines.filter(Q(tree.Path("cible/ecole/docs"))).size(), 1);
  EXPECT_EQ(lines.filter(Q(tree.Path("cible/lycee/docs"))).size(), 1);
  EXPECT_EQ(tree.Read("cible/college/docs/modele.txt"), "neuf");
  EXPECT_EQ(ui.CountPanel(), U("1 fichier(s) copié(s)"));  // failed copies do not count
}

}  // namespace
}  // namespace oxl::test
