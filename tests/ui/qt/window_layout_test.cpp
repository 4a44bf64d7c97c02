// The window as it opens: the form's controls at their places, texts, hints, pictures, enabled
// states and tab order; and the layout rule when the window is resized.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/program_location.h"
#include "qt_strings.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

// The place of `widget` relative to `reference`, one of its ancestors.
QRect PlaceIn(const QWidget* widget, const QWidget* reference) {
  // mapTo needs `reference` to be an ancestor of `widget`. The result can be compared directly
  // with a control's left, top, width and height within its parent.
  return QRect(widget->mapTo(reference, QPoint(0, 0)), widget->size());
}

void Settle() {
  // Handling one event can post others, as when a resize leads to a new layout, so several passes
  // are made instead of one.
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
}

// Each test gets a newly built and shown window, so a resize, a chosen file or a changed root does
// not reach the next test.
class WindowLayoutTest : public ::testing::Test {
 protected:
  WindowHarness ui;
};

TEST_F(WindowLayoutTest, ControlsStandAtTheFormsPlacesAndSizes) {
  EXPECT_EQ(ui.window.windowTitle(), Q("OXL-Util"));
  EXPECT_EQ(ui.window.size(), QSize(609, 339));
  EXPECT_FALSE(ui.window.windowIcon().isNull());

  struct Place {
    const char* name;
    const char* parent;  // nullptr: the window's client area
    QRect rect;
  };
  // The three top-level bands fill the 339 pixel height without a gap: the panel ends at 57, the
  // list at 57 + 263 = 320, and the status bar at 320 + 19 = 339.
  const Place places[] = {
      {"Panel1", nullptr, {0, 0, 609, 57}},
      {"ListView1", nullptr, {0, 57, 609, 263}},
      {"StatusBar1", nullptr, {0, 320, 609, 19}},
      {"BitBtnSelect", "Panel1", {2, 0, 41, 25}},
      {"EditFiltre", "Panel1", {96, 32, 153, 21}},
      {"BitBtnSearch", "Panel1", {256, 28, 75, 25}},
      {"BitBtnCopy", "Panel1", {352, 28, 73, 25}},
      {"BitBtnDelete", "Panel1", {432, 28, 81, 25}},
      {"BitBtnReplace", "Panel1", {520, 28, 81, 25}},
      {"StatusPanel0", "StatusBar1", {0, 0, 300, 19}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const QWidget* widget = ui.Child<QWidget>(place.name);
    // A renamed or missing control stops the test here, before PlaceIn would use a null pointer.
    ASSERT_NE(widget, nullptr);
    const QWidget* reference =
        place.parent != nullptr ? ui.Child<QWidget>(place.parent) : &ui.window;
    EXPECT_EQ(PlaceIn(widget, reference), place.rect);
  }
  // Label1 keeps its place and grows to its text, up to the edit's left edge.
  const QLabel* filter_label = ui.Child<QLabel>("Label1");
  const QRect label = PlaceIn(filter_label, ui.Child<QWidget>("Panel1"));
  // The label starts at 2 and the edit at 96. QRect::right() is left + width - 1, so the widest
  // label allowed, 92, ends at 2 + 92 - 1 = 93. The text's own width depends on the font, so the
  // label must be as wide as its text or 92, whichever is less.
  EXPECT_EQ(label.topLeft(), QPoint(2, 40));
  EXPECT_EQ(label.height(), 13);
  EXPECT_GE(label.width(), 88);
  EXPECT_LE(label.right(), 93);
  EXPECT_GE(label.width(),
            std::min(filter_label->fontMetrics().horizontalAdvance(filter_label->text()), 92));
  // LabelFile is sized to its text, empty at start.
  EXPECT_EQ(ui.Child<QLabel>("LabelFile")->pos(), QPoint(48, 8));
  // The count panel follows the hint panel, at least 100 wide.
  const QRect count = ui.Child<QLabel>("StatusPanel1")->geometry();
  // The hint panel covers 0 to 299, so the count panel starts at 300. Its width has only a lower
  // bound.
  EXPECT_EQ(count.left(), 300);
  EXPECT_GE(count.width(), 100);
}

TEST_F(WindowLayoutTest, StartsWithTheFormsTextsHintsAndStates) {
  struct Control {
    const char* name;
    const char* caption;
    const char* hint;
    bool enabled;
  };
  // The three buttons that act on found entries start disabled, since nothing has been searched
  // for yet; choosing a file and searching are possible at once.
  const Control buttons[] = {
      {"BitBtnSelect", "...", "fichier à copier", true},
      {"BitBtnSearch", "Chercher", "Chercher des dossiers ou fichiers selon le filtre", true},
      {"BitBtnCopy", "Copier", "copie le fichier dans tous les dossiers", false},
      {"BitBtnDelete", "Supprimer", "supprime les fichiers trouvés", false},
      {"BitBtnReplace", "Remplacer", "remplacer les fichiers trouvés par le fichier sélectionné",
       false},
  };
  for (const Control& c : buttons) {
    SCOPED_TRACE(c.name);
    const QPushButton* button = ui.Button(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), Q(c.caption));
    EXPECT_EQ(button->toolTip(), Q(c.hint));
    // The hint is set twice because Qt uses the two properties differently: toolTip feeds the
    // pop-up and statusTip the status event sent when the mouse enters.
    EXPECT_EQ(button->statusTip(), Q(c.hint));
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_FALSE(button->isDefault());
    // Inside a dialog, an auto-default button would react to Enter. Both flags must be off for
    // Enter to stay without effect on a focused button.
    EXPECT_FALSE(button->autoDefault());
    EXPECT_TRUE(button->shortcut().isEmpty());
  }
  EXPECT_EQ(ui.Child<QLabel>("Label1")->text(), Q("Filtre de recherche"));
  EXPECT_EQ(ui.Child<QLabel>("LabelFile")->text(), QString());
  EXPECT_EQ(ui.Child<QLineEdit>("EditFiltre")->text(), QString());
  EXPECT_EQ(ui.CountPanel(), QString());
  EXPECT_EQ(ui.HintPanel(), QString());
  EXPECT_EQ(ui.Child<QWidget>("ListView1")->toolTip(),
            Q("cliquer sur un élément pour activer/desactiver"));
  EXPECT_EQ(ui.window.SourceFile(), std::string());
}

TEST_F(WindowLayoutTest, ActionsCarryCaptionsHintsAndPicturesWithoutShortcuts) {
  struct Expected {
    const char* name;
    const char* caption;
    const char* hint;
    int image;
  };
  // The hint of SelectFile is longer than the one on BitBtnSelect, so the actions need their own
  // table and cannot share the one for the buttons.
  const Expected actions[] = {
      {"Search", "Chercher", "Chercher des dossiers ou fichiers selon le filtre", 2},
      {"SelectFile", "...", "Sélectionne le fichier à copier ou remplacer", 3},
      {"CopyFiles", "Copier", "copie le fichier dans tous les dossiers", 4},
      {"DeleteFiles", "Supprimer", "supprime les fichiers trouvés", 5},
      {"ReplaceFiles", "Remplacer", "remplacer les fichiers trouvés par le fichier sélectionné", 6},
  };
  const QObject* action_list = ui.Child<QObject>("ActionList1");
  ASSERT_NE(action_list, nullptr);
  // Each action is looked up below ActionList1 and not in the whole window, so it must also be a
  // descendant of that object.
  for (const Expected& e : actions) {
    SCOPED_TRACE(e.name);
    const auto* action = action_list->findChild<QAction*>(QString::fromLatin1(e.name));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), Q(e.caption));
    EXPECT_EQ(action->toolTip(), Q(e.hint));
    EXPECT_TRUE(action->shortcut().isEmpty());
    // The actions are enabled from the start, even those for copying, deleting and replacing,
    // whose buttons are disabled at that moment.
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->icon().cacheKey(), ui.window.Images().At(e.image).cacheKey());
  }
}

TEST_F(WindowLayoutTest, ADisabledButtonShowsItsGlyphGreyed) {
  const QIcon glyph = ui.Button("BitBtnCopy")->icon();
  const QImage normal = glyph.pixmap(16, QIcon::Normal).toImage();
  const QImage greyed = glyph.pixmap(16, QIcon::Disabled).toImage();
  // The size is checked first because the loops below read pixels 0 to 15 both ways.
  ASSERT_EQ(normal.size(), QSize(16, 16));
  EXPECT_NE(normal, greyed);
  // Greyed: no pixel of the disabled glyph keeps a strong colour.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QColor c = greyed.pixelColor(x, y);
      // The sum measures how far a pixel is from grey. A pure grey such as (120, 120, 120) gives
      // 0, a slight tint such as (100, 110, 90) gives 10 + 20 = 30 and passes, while full red
      // gives 255 and fails.
      EXPECT_LT(std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()), 40)
          << "at " << x << "," << y;
    }
  }
}

TEST_F(WindowLayoutTest, ListIsOneColumnWithTheRootAndFolderPictureInItsHeader) {
  auto* list = ui.Child<QTreeView>("ListView1");
  const QAbstractItemModel* model = list->model();
  EXPECT_EQ(model->columnCount(), 1);
  EXPECT_EQ(model->rowCount(), 0);
  const std::string home = platform::PreferredSearchRoot();  // the user's home folder
  // The expected root is worked out from the machine running the test: the home folder if it
  // exists, otherwise the folder of the program file.
  const std::string root = !home.empty() && platform::DirectoryExists(home)
                               ? home
                               : platform::ExtractFilePath(platform::ProgramFile());
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QString::fromStdString(root));
  EXPECT_EQ(ui.window.SearchRoot(), root);
  // The header must carry the very icon at index 1 of the window's images, since a cache key
  // matches only for shared copies.
  EXPECT_EQ(
      qvariant_cast<QIcon>(model->headerData(0, Qt::Horizontal, Qt::DecorationRole)).cacheKey(),
      ui.window.Images().At(1).cacheKey());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_TRUE(list->uniformRowHeights());
  EXPECT_FALSE(list->rootIsDecorated());
  EXPECT_TRUE(list->header()->sectionsClickable());
}

TEST_F(WindowLayoutTest, TabGoesFromTheListThroughThePanelsUsableControls) {
  QApplication::setActiveWindow(&ui.window);
  // Focus moves only in an active window, so the test stops here if activation fails rather than
  // use a null focusWidget() below.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ui.window));
  ui.Child<QWidget>("ListView1")->setFocus();
  QStringList order;
  // The name is noted before Tab is pressed, so five rounds give the starting control, the three
  // after it, and the list again, which proves that the order wraps round.
  for (int i = 0; i < 5; ++i) {
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The three bulk buttons are disabled at start, so Tab passes them by.
  EXPECT_EQ(order,
            (QStringList{"ListView1", "BitBtnSelect", "EditFiltre", "BitBtnSearch", "ListView1"}));
}

TEST_F(WindowLayoutTest, EnterAndEscapeStartNoCommand) {
  // Should a key wrongly open a message box, this closes it and records it, so the test fails
  // instead of hanging in a modal loop.
  BoxAnswerer boxes;
  auto* edit = ui.Child<QLineEdit>("EditFiltre");
  // "Chercher" and "..." would show the empty filter's error or the file dialog.
  QTest::keyClick(edit, Qt::Key_Escape);
  // A list entry and a focused button are the two places where Enter would most likely trigger
  // something, so both are tried.
  QTest::keyClick(ui.Child<QWidget>("ListView1"), Qt::Key_Return);
  QTest::keyClick(ui.Button("BitBtnSelect"), Qt::Key_Return);
  Settle();
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_TRUE(ui.dialogs.file_starts.empty());
  EXPECT_TRUE(ui.window.isVisible());
}

TEST_F(WindowLayoutTest, EnterInTheFilterRunsChercher) {
  {
    // The box blocks the key click until it is closed. With no answers given, the answerer clicks
    // "OK" and the call returns.
    BoxAnswerer boxes;
    QTest::keyClick(ui.Child<QLineEdit>("EditFiltre"), Qt::Key_Return);
    Settle();
    ASSERT_EQ(boxes.seen.size(), 1u) << "as a click on Chercher with no filter";
    EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8("Choisir un filtre de recherche au préalable"));
  }
  TempTree tree;
  // Only ecole/docs matches the filter, since ecole itself does not contain "docs", hence the
  // count of 1 below.
  tree.Folder("ecole/docs");
  ui.window.SetSearchRoot(tree.Root());
  ui.TypeFilter("docs");
  QTest::keyClick(ui.Child<QLineEdit>("EditFiltre"), Qt::Key_Return);
  EXPECT_EQ(ui.CountPanel(), QString::fromUtf8("1 dossier(s) trouvé(s)"));
}

TEST_F(WindowLayoutTest, OpensCentredAndKeepsEveryControlWholeAtItsLeastSize) {
  const QRect work = ui.window.screen()->availableGeometry();
  EXPECT_TRUE(work.contains(ui.window.frameGeometry()));
  // QRect::center() works in whole pixels, so an odd and an even size can differ by one although
  // the window is centred.
  EXPECT_LE(std::abs(ui.window.frameGeometry().center().x() - work.center().x()), 1);
  EXPECT_LE(std::abs(ui.window.frameGeometry().center().y() - work.center().y()), 1);

  ui.window.resize(120, 146);  // the least size wins
  Settle();
  EXPECT_GE(ui.window.width(), 609);
  for (const char* name : {"BitBtnSelect", "EditFiltre", "BitBtnSearch", "BitBtnCopy",
                           "BitBtnDelete", "BitBtnReplace"}) {
    const QWidget* control = ui.Child<QWidget>(name);
    // The point is the control's right edge in window coordinates. For BitBtnReplace it is 520 +
    // 81 = 601, which fits in the least width of 609.
    EXPECT_LE(control->mapTo(&ui.window, QPoint(control->width(), 0)).x(), ui.window.width())
        << name;
  }
  EXPECT_GE(ui.Child<QWidget>("ListView1")->height(), 60) << "the header and a few rows";
}

// The label is named by the file it shows; the bus test (accessibility_tree.sh) hears such
// names change.
TEST_F(WindowLayoutTest, TheSourceFileLabelIsNamedByItsFileOrByItsAbsence) {
  auto* label = ui.Child<QLabel>("LabelFile");
  // The name is asked for again on each call, so the second check sees the state after
  // SetSourceFile.
  const auto name = [&] {
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
  };
  EXPECT_EQ(name(), QString::fromUtf8("Aucun fichier à copier"));
  ui.window.SetSourceFile("/srv/modeles/circulaire.odt");
  EXPECT_EQ(name(), QStringLiteral("/srv/modeles/circulaire.odt"));
}

TEST_F(WindowLayoutTest, ResizingKeepsThePanelHeightAndGivesTheRestToTheList) {
  const QSize sizes[] = {{800, 500}, {640, 200}, {609, 339}, {1200, 900}};
  auto* list = ui.Child<QTreeView>("ListView1");
  for (const QSize& size : sizes) {
    SCOPED_TRACE(size.width());
    ui.window.resize(size);
    Settle();
    EXPECT_EQ(PlaceIn(ui.Child<QWidget>("Panel1"), &ui.window), QRect(0, 0, size.width(), 57));
    // The list takes what the two fixed bands leave: 500 - 57 - 19 = 424 at a height of 500, and
    // 200 - 57 - 19 = 124 at 200.
    EXPECT_EQ(PlaceIn(list, &ui.window), QRect(0, 57, size.width(), size.height() - 57 - 19));
    EXPECT_EQ(PlaceIn(ui.Child<QWidget>("StatusBar1"), &ui.window),
              QRect(0, size.height() - 19, size.width(), 19));
    // The single column must follow the viewport's width, with no empty strip beside it and no
    // sideways scrolling.
    EXPECT_EQ(list->header()->sectionSize(0), list->viewport()->width());
    // The buttons keep their places in the panel.
    EXPECT_EQ(ui.Button("BitBtnReplace")->geometry(), QRect(520, 28, 81, 25));
  }
}

// Moves the mouse onto `widget` at `pos` as the platform would report it.
void HoverOver(QWidget* widget, QPoint pos) {
  // The move may reach the hint panel through posted events, so they are handled before the caller
  // reads it.
  QTest::mouseMove(widget, pos);
  Settle();
}

TEST_F(WindowLayoutTest, HoveringShowsTheHintInPanelZeroAndAsTooltip) {
  struct Hover {
    const char* name;
    const char* hint;
  };
  const Hover hovers[] = {
      {"BitBtnSearch", "Chercher des dossiers ou fichiers selon le filtre"},
      {"BitBtnSelect", "fichier à copier"},
      {"BitBtnReplace", "remplacer les fichiers trouvés par le fichier sélectionné"},  // disabled
      {"ListView1", "cliquer sur un élément pour activer/desactiver"},
  };
  const QString count_before = ui.CountPanel();
  for (const Hover& h : hovers) {
    SCOPED_TRACE(h.name);
    QWidget* widget = ui.Child<QWidget>(h.name);
    QWidget* target = widget;
    // A tree view receives its mouse and help events through its viewport, so the hint set on the
    // list has to work from there too.
    if (auto* list = qobject_cast<QTreeView*>(widget))
      target = list->viewport();
    HoverOver(target, target->rect().center());
    EXPECT_EQ(ui.HintPanel(), Q(h.hint));

    // Sending the help event directly asks for the tooltip at once, without waiting for the usual
    // hover delay.
    QHelpEvent ask(QEvent::ToolTip, target->rect().center(),
                   target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &ask);
    EXPECT_EQ(QToolTip::text(), Q(h.hint));
    // Without this, text left from one control could satisfy the check for the next.
    QToolTip::hideText();
  }
  // Leaving for a control without hint clears panel 0; the count panel is never touched.
  HoverOver(ui.Child<QWidget>("EditFiltre"), QPoint(5, 5));
  EXPECT_EQ(ui.HintPanel(), QString());
  EXPECT_EQ(ui.CountPanel(), count_before);
}

TEST_F(WindowLayoutTest, HintsSwitchedOffShowNeitherTooltipNorStatusHint) {
  // The switch must silence both ways of showing a hint, so the panel and the tooltip are checked
  // separately.
  ui.window.SetHintsEnabled(false);
  QWidget* button = ui.Button("BitBtnSearch");
  HoverOver(button, button->rect().center());
  EXPECT_EQ(ui.HintPanel(), QString());
  QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(button, &ask);
  EXPECT_FALSE(QToolTip::isVisible());

  ui.window.SetHintsEnabled(true);
  // The pointer is still over the button from the first half. It has to leave and come back,
  // because the hint is shown on entering.
  HoverOver(ui.Child<QWidget>("EditFiltre"), QPoint(5, 5));
  HoverOver(button, button->rect().center());
  EXPECT_EQ(ui.HintPanel(), Q("Chercher des dossiers ou fichiers selon le filtre"));
}

}  // namespace
}  // namespace oxl::test
