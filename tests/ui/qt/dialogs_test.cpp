// The real dialogs behind the window's seam: Qt's file dialogs driven as a user would, and the
// message boxes with the program's titles, icons and French buttons.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt_strings.h"
#include "support/temp_tree.h"
#include "ui/qt/qt_dialogs.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

using ui::qt::QtDialogs;

// When the next modal file dialog opens, hands it to `answer`.
void WhenFileDialogOpens(std::function<void(QFileDialog&)> answer) {
  // On the heap because this function returns before any dialog exists. The timer outlives the
  // call and ticks inside the event loop that the modal dialog runs.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // Null while no modal widget is up, and also when the modal widget is not a file dialog.
    // Either way the tick does nothing and the next one, 5 ms later, looks again.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return;
    // Stopped before the answer runs, so one call serves one dialog even if answering it processes
    // more events. Deletion is deferred because this code runs inside the timer's own signal.
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(5);
}

TEST(QtDialogsTest, FileDialogReturnsALinkAsItselfAndOpensOnThePreviousFile) {
  TempTree tree;
  tree.File("modeles/vrai.txt", "contenu");
  // The link and its target sit in the same folder, so only the file name tells which of the two
  // the dialog returned.
  ASSERT_EQ(::symlink(tree.Path("modeles/vrai.txt").c_str(), tree.Path("modeles/lien.txt").c_str()),
            0);
  QtDialogs dialogs;

  QStringList opened_on;
  bool follows_links = true;
  // Armed before the call below, which blocks until its dialog ends. Capturing locals by reference
  // works because they are still in scope while that call waits.
  WhenFileDialogOpens([&](QFileDialog& dialog) {
    opened_on = dialog.selectedFiles();
    follows_links = !dialog.testOption(QFileDialog::DontResolveSymlinks);
    dialog.selectFile(QStringLiteral("lien.txt"));
    // QFileDialog makes accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own version still runs, with its checks of the selection.
    static_cast<QDialog&>(dialog).accept();  // "Ouvrir"
  });
  const std::optional<QString> chosen =
      dialogs.PickSourceFile(nullptr, Q(tree.Path("modeles/vrai.txt")));
  EXPECT_EQ(opened_on, QStringList{Q(tree.Path("modeles/vrai.txt"))});
  EXPECT_FALSE(follows_links);
  EXPECT_EQ(chosen, std::optional<QString>(Q(tree.Path("modeles/lien.txt"))));

  // The first timer went with the first dialog, so the second needs its own. A cancelled dialog
  // must give no value at all, not an empty path.
  WhenFileDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.PickSourceFile(nullptr, QString()), std::nullopt);
}

TEST(QtDialogsTest, SourceFileDialogHasNoTypeFilterAndTakesOneExistingFile) {
  // The dialog is examined without being shown, so no timer is needed to answer it.
  const auto dialog = ui::qt::MakeSourceFileDialog(nullptr, QString());
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
  EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));
  // A catch-all such as "Tous (*)" passes, while "Texte (*.txt)" fails because it does not contain
  // "(*)". An empty list of filters passes too.
  for (const QString& filter : dialog->nameFilters())
    EXPECT_TRUE(filter.contains(QStringLiteral("(*)"))) << filter.toStdString();
}

TEST(QtDialogsTest, FolderPickerIsTitledAndReturnsTheChosenFolder) {
  TempTree tree;
  tree.Folder("cible");
  QtDialogs dialogs;
  QString title;
  bool folders_only = false;
  WhenFileDialogOpens([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    folders_only =
        dialog.fileMode() == QFileDialog::Directory && dialog.testOption(QFileDialog::ShowDirsOnly);
    // The picker was given no starting folder, so the dialog is first taken to the tree's root,
    // where the bare name "cible" can be found.
    dialog.setDirectory(Q(tree.Root()));
    dialog.selectFile(QStringLiteral("cible"));
    static_cast<QDialog&>(dialog).accept();  // "Ouvrir"
  });
  const std::optional<QString> chosen =
      dialogs.PickFolder(nullptr, QString::fromUtf8("Sélectionner un répertoire"), QString());
  EXPECT_EQ(title, QString::fromUtf8("Sélectionner un répertoire"));
  EXPECT_TRUE(folders_only);
  EXPECT_EQ(chosen, std::optional<QString>(Q(tree.Path("cible"))));

  WhenFileDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(dialogs.PickFolder(nullptr, QStringLiteral("x"), QString()), std::nullopt);
}

TEST(QtDialogsTest, FolderPickerOpensOnTheCurrentRoot) {
  TempTree tree;
  // The subfolder makes the check stricter: accepting at once must return "cible" itself, not the
  // entry inside it.
  tree.Folder("cible/ecole");
  QtDialogs dialogs;
  QString opened_on;
  WhenFileDialogOpens([&](QFileDialog& dialog) {
    opened_on = dialog.directory().absolutePath();
    static_cast<QDialog&>(dialog).accept();  // "Choisir" at once: the folder it opened on
  });
  // The root is passed with its trailing delimiter, yet both the folder opened on and the folder
  // returned are expected without it.
  const std::optional<QString> chosen =
      dialogs.PickFolder(nullptr, QStringLiteral("x"), Q(tree.Path("cible") + "/"));
  EXPECT_EQ(opened_on, Q(tree.Path("cible")));
  EXPECT_EQ(chosen, std::optional<QString>(Q(tree.Path("cible"))));
}

TEST(QtDialogsTest, ErrorBoxesAreTitledErreurWithTheErrorIconAndOneOkButton) {
  QtDialogs dialogs;
  BoxAnswerer boxes;
  dialogs.ShowError(nullptr, QStringLiteral("message"));
  dialogs.ReportFileError(nullptr, QStringLiteral("copie impossible"));
  // An assertion rather than an expectation, since the entries 0 and 1 are read further down.
  ASSERT_EQ(boxes.seen.size(), 2u);
  for (const SeenBox& box : boxes.seen) {
    EXPECT_EQ(box.title, QStringLiteral("Erreur"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
  }
  EXPECT_EQ(boxes.seen[0].text, QStringLiteral("message"));
  EXPECT_EQ(boxes.seen[1].text, QStringLiteral("copie impossible"));
}

TEST(QtDialogsTest, OverwriteQuestionNamesTheFileAndAnswersOuiOrNon) {
  QtDialogs dialogs;
  // The answers are used in order: "Oui" for the first question must give true, "Non" for the
  // second false.
  BoxAnswerer boxes({QStringLiteral("Oui"), QStringLiteral("Non")});
  EXPECT_TRUE(dialogs.ConfirmOverwrite(nullptr, QStringLiteral("/srv/a/modele.txt")));
  EXPECT_FALSE(dialogs.ConfirmOverwrite(nullptr, QStringLiteral("/srv/b/modele.txt")));
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[0].text,
            QString::fromUtf8(
                "Le fichier « /srv/a/modele.txt » existe déjà. Voulez-vous le remplacer ?"));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
  // The order of the buttons in a box depends on the platform's style, so the labels are sorted
  // before they are compared.
  QStringList buttons = boxes.seen[0].buttons;
  buttons.sort();
  EXPECT_EQ(buttons, (QStringList{"Non", "Oui"}));

  // Escape answers "Non": nothing is replaced without a clear yes.
  const auto question = ui::qt::MakeOverwriteQuestion(nullptr, QStringLiteral("/x"));
  EXPECT_EQ(question->escapeButton(),
            static_cast<QAbstractButton*>(question->button(QMessageBox::No)));
  // Enter is covered as well as Escape: the default button is also "Non". The cast only brings
  // both sides to the same pointer type.
  EXPECT_EQ(question->defaultButton(),
            static_cast<QPushButton*>(question->button(QMessageBox::No)));
}

TEST(QtDialogsTest, OverwriteQuestionForAllOffersFourAnswers) {
  const struct {
    const char* button;
    core::OverwriteAnswer answer;
  } cases[] = {{"Oui", core::OverwriteAnswer::kYes},
               {"Oui pour tous", core::OverwriteAnswer::kYesToAll},
               {"Non", core::OverwriteAnswer::kNo},
               {"Non pour tous", core::OverwriteAnswer::kNoToAll}};
  QtDialogs dialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // A new answerer for each case, so the count of boxes seen starts again from zero.
    BoxAnswerer boxes({QString::fromUtf8(c.button)});
    EXPECT_EQ(dialogs.AskOverwrite(nullptr, QStringLiteral("/srv/a/modele.txt")), c.answer);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Confirmer le remplacement"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes.seen[0].text,
              QString::fromUtf8(
                  "Le fichier « /srv/a/modele.txt » existe déjà. Voulez-vous le remplacer ?"));
    // Only the number is checked here. The four labels are covered by the cases, each of which
    // presses a different one.
    EXPECT_EQ(boxes.seen[0].buttons.size(), 4);
  }
  // Enter answers "Non" for this file only.
  const auto question = ui::qt::MakeOverwriteForAllQuestion(nullptr, QStringLiteral("/x"));
  EXPECT_EQ(question->defaultButton(),
            static_cast<QPushButton*>(question->button(QMessageBox::No)));
}

TEST(QtDialogsTest, EscapeOrClosingTheOverwriteQuestionStopsTheCommand) {
  // Échap typed on the button that has the focus, as the user types it, and the box closed by
  // the window system: neither is a « Non ».
  const struct {
    const char* name;
    std::function<void(QMessageBox&)> end;
  } cases[] = {
      {"Échap",
       [](QMessageBox& box) {
         // The application may have no focus widget, for instance when no window is active. The
         // key then goes to the box itself.
         QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box,
                         Qt::Key_Escape);
       }},
      {"fermée", [](QMessageBox& box) { box.close(); }},
  };
  QtDialogs dialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    // Unlike the timer of the file dialogs, this one is local to the iteration: it stays alive
    // during the blocking call below and is destroyed before the next case.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The timer is never stopped, so `shown` keeps later ticks from ending the same box twice.
      if (box == nullptr || !box->isVisible() || shown)
        return;
      shown = true;
      c.end(*box);
    });
    poll.start(5);
    EXPECT_EQ(dialogs.AskOverwrite(nullptr, QStringLiteral("/srv/a/modele.txt")),
              core::OverwriteAnswer::kStop);
    // Guards against a kStop returned without any box having been displayed.
    EXPECT_TRUE(shown);
  }
}

TEST(QtDialogsTest, FailureReportShowsTheSummaryAndASelectableListOfTheLines) {
  QtDialogs dialogs;
  const QStringList failures{QStringLiteral("/srv/a/modele.txt : accès refusé"),
                             QStringLiteral("/srv/b/modele.txt : disque plein")};
  bool inside = false, read_only = false, selectable = false;
  // Queued now, run once the report's event loop starts, while the box is still up. There is no
  // second try: if no box is found, the three flags stay false and the expectations at the end
  // fail.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    const auto* lines = box->findChild<QPlainTextEdit*>(QStringLiteral("FailureLines"));
    if (lines != nullptr) {
      // Being visible is not enough: the list must lie wholly within the box and be more than 200
      // wide and 60 high, so that the lines can be read.
      inside = lines->isVisible() && box->rect().contains(lines->geometry()) &&
               lines->width() > 200 && lines->height() > 60;
      read_only = lines->isReadOnly();
      // Read-only text can still be selected, and both ways are required, by mouse and by
      // keyboard.
      selectable = lines->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) &&
                   lines->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
    }
  });
  BoxAnswerer boxes;
  dialogs.ShowFailureReport(nullptr, QString::fromUtf8("2 opérations sur 3 n'ont pas abouti"),
                            failures);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].title, QStringLiteral("Erreur"));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("2 opérations sur 3 n'ont pas abouti"));
  EXPECT_EQ(boxes.seen[0].buttons, QStringList{"OK"});
  // One failure per line, in the order given, with no line break after the last.
  EXPECT_EQ(boxes.seen[0].lines, failures.join(QLatin1Char('\n')));
  EXPECT_TRUE(inside);
  EXPECT_TRUE(read_only);
  EXPECT_TRUE(selectable);
}

}  // namespace
}  // namespace oxl::test
