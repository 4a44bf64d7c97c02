// What the real window does so that every text can be read whole: a row that the list cuts
// with « … » shows its whole path when the mouse rests on it, the source file's long path is
// shortened in its middle and keeps the file's name, the hint panel ends after a whole word
// while the progress takes its room; and Ctrl+C copies every selected path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <string>

#include "platform/text/path.h"
#include "qt_strings.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

class WindowReadableTest : public ::testing::Test {
 protected:
  WindowReadableTest() { ui.window.SetSearchRoot(tree.Root()); }
  QTreeView* List() const { return ui.Child<QTreeView>("ListView1"); }
  int RowOf(const QString& path) const { return static_cast<int>(ui.ListedPaths().indexOf(path)); }
  // Rests the real mouse on `row` and waits for the tooltip Qt shows then.
  QString TooltipOnRow(int row) const {
    QToolTip::hideText();
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
      QTest::qWait(20);
    QTest::mouseMove(ui.Child<QPushButton>("BitBtnSearch"));
    const QRect place = List()->visualRect(List()->model()->index(row, 0));
    QTest::mouseMove(List()->viewport(), place.center());
    for (int i = 0; i < 100 && !QToolTip::isVisible(); ++i)
      QTest::qWait(20);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
  // The label's text shows whole within its own width.
  static bool ShowsWhole(const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text()) <=
           label->contentsRect().width() - label->indent();
  }

  TempTree tree;
  WindowHarness ui;
};

TEST_F(WindowReadableTest, ARowCutWithAnEllipsisShowsItsWholePathAsItsTooltip) {
  // A path a little wider than the list, and one wider than the screen, with a name that alone
  // is wider than the screen.
  const std::string wider_than_list = std::string(100, 'm') + "/docs";
  const std::string wider_than_screen =
      "classes/" + std::string(250, 'n') + "/" + std::string(120, 'c') + "/docs";
  for (const std::string& folder : {std::string("ecole/docs"), wider_than_list, wider_than_screen})
    tree.Folder(folder);
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  const auto listed = [&](const std::string& folder) {
    return Q(tree.Path(folder) + platform::PathDelim());
  };
  const struct {
    const char* name;
    QString path;
    QString tooltip;
  } cases[] = {
      {"cut", listed(wider_than_list), listed(wider_than_list)},
      {"wider than the screen", listed(wider_than_screen), listed(wider_than_screen)},
      {"whole", listed("ecole/docs"), U("cliquer sur un élément pour activer/desactiver")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = RowOf(c.path);
    ASSERT_GE(row, 0);
    EXPECT_EQ(TooltipOnRow(row).remove(QLatin1Char('\n')), c.tooltip);
    // The tooltip stays within the screen: a long path comes in several lines.
    const QRect screen = List()->screen()->geometry();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->inherits("QTipLabel") && top->isVisible()) {
        EXPECT_TRUE(screen.contains(top->geometry())) << top->width() << " wide";
      }
    }
  }
}

TEST_F(WindowReadableTest, ALongSourceFileIsShortenedInItsMiddleAndKeepsItsName) {
  const std::string long_folder = "dossier-des-modeles-" + std::string(120, 'm');
  tree.File("modeles/court.txt");
  tree.File(long_folder + "/modele de la rentrée.txt");
  auto* label = ui.Child<QLabel>("LabelFile");
  auto* panel = ui.Child<QWidget>("Panel1");
  const struct {
    const char* name;
    std::string path;
    bool shortened;
  } cases[] = {
      {"long", tree.Path(long_folder + "/modele de la rentrée.txt"), true},
      {"short", tree.Path("modeles/court.txt"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Q(c.path);
    ui.dialogs.file_answer = path;
    ui.Click("BitBtnSelect");
    EXPECT_EQ(ui.window.SourceFile(), c.path);
    EXPECT_EQ(label->accessibleName(), path);  // a screen reader reads it whole
    EXPECT_LE(label->geometry().right(), panel->width()) << "the label runs off the window";
    EXPECT_TRUE(ShowsWhole(label));
    if (!c.shortened) {
      EXPECT_EQ(label->text(), path);
      EXPECT_TRUE(label->toolTip().isEmpty());
      continue;
    }
    EXPECT_EQ(label->toolTip(), path);
    const QString shown = label->text();
    ASSERT_TRUE(shown.contains(kEllipsis)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(U("/modele de la rentrée.txt"))) << shown.toStdString();
    EXPECT_TRUE(path.startsWith(shown.left(shown.indexOf(kEllipsis)))) << shown.toStdString();
  }
}

TEST_F(WindowReadableTest, CtrlCCopiesThePathsOfEverySelectedRowAsTheMenuDoes) {
  for (const char* school : {"ecole", "college", "lycee"})
    tree.Folder(std::string(school) + "/docs");
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");
  const QStringList listed = ui.ListedPaths();
  ASSERT_EQ(listed.size(), 3);
  // Rows 0 and 2 selected with the mouse, the current row being the last clicked.
  const auto click_row = [&](int row, Qt::KeyboardModifiers modifiers) {
    const QRect place = List()->visualRect(List()->model()->index(row, 0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, place.center());
  };
  click_row(0, Qt::NoModifier);
  click_row(2, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
  const QString by_key = QGuiApplication::clipboard()->text();
  EXPECT_EQ(by_key, listed[0] + "\n" + listed[2] + "\n");
  QGuiApplication::clipboard()->clear();
  ui.ChooseMenuItem(ui.OpenListMenu(true), "MenuCopyPaths");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), by_key);
}

TEST_F(WindowReadableTest, WhileTheProgressShowsTheHintEndsAfterAWholeWord) {
  for (int i = 0; i < 20; ++i)
    tree.Folder("dossier" + std::to_string(i) + "/sous-dossier");
  tree.File("modeles/modele.txt");
  auto* hint = ui.Child<QLabel>("StatusPanel0");
  QPushButton* search = ui.Button("BitBtnSearch");
  ui.TypeFilter("sous");
  // A Copy stopped by Échap before its first entry leaves a long count in panel 1, which stays
  // during the next search: the hint has the least room then.
  ui.Click("BitBtnSearch");
  ui.dialogs.file_answer = Q(tree.Path("modeles/modele.txt"));
  ui.Click("BitBtnSelect");
  QTimer::singleShot(0, &ui.window, [&] { QTest::keyClick(List(), Qt::Key_Escape); });
  ui.Click("BitBtnCopy");
  ASSERT_EQ(ui.CountPanel(), U("Copie interrompue : 0 fichier(s) copié(s)"));
  // The mouse rests on "Chercher": its hint shows in panel 0, then it is clicked there.
  QTest::mouseMove(search);
  const QString whole = U("Chercher des dossiers ou fichiers selon le filtre");
  ASSERT_EQ(hint->text(), whole);
  QString during;
  bool narrowed = false, fits = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!during.isEmpty() || !ui.Child<QLabel>("StatusPanel2")->isVisible())
      return;
    during = hint->text();
    narrowed = hint->fontMetrics().horizontalAdvance(whole) >
               hint->contentsRect().width() - hint->indent();
    fits = ShowsWhole(hint);
  });
  watch.start(0);
  QTest::mouseClick(search, Qt::LeftButton);
  watch.stop();
  ASSERT_FALSE(during.isEmpty()) << "the progress never showed";
  ASSERT_TRUE(narrowed) << "the progress left the hint its whole room: nothing to see";
  EXPECT_TRUE(fits) << during.toStdString();
  ASSERT_TRUE(during.endsWith(kEllipsis)) << during.toStdString();
  const QString kept = during.chopped(1);
  EXPECT_TRUE(whole.startsWith(kept + QLatin1Char(' ')))
      << "cut in a word: " << during.toStdString();
  EXPECT_EQ(hint->accessibleName(), whole);
  EXPECT_EQ(hint->text(), whole) << "the whole hint once the progress has gone";
}

}  // namespace
}  // namespace oxl::test
