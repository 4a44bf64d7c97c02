/*
 * Drives the real window with the events a user would cause and reads back what its widgets show,
 * finding them by object name. ScriptedDialogs logs what the window asks of its pickers and
 * returns the test's stored answers. BoxAnswerer handles the boxes that do open: its timer fires
 * inside the box's own event loop, so it must exist before the call that opens the box.
 * WindowHarness runs the form's creation handler and shows the window before a test touches it.
 */
#include "window_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWindow>

namespace oxl::test {

std::optional<QString> ScriptedDialogs::PickFolder(QWidget* parent, const QString& title,
                                                   const QString& current) {
  // The request is logged before the callback runs, so the record is complete even when the
  // callback throws.
  picker_parents.push_back(parent);
  folder_titles.push_back(title);
  folder_starts.push_back(current);
  if (on_pick_folder)
    on_pick_folder();
  return folder_answer;
}

std::optional<QString> ScriptedDialogs::PickSourceFile(QWidget* parent, const QString& current) {
  picker_parents.push_back(parent);
  file_starts.push_back(current);
  return file_answer;
}

core::OverwriteAnswer ScriptedDialogs::AskOverwrite(QWidget* parent, const QString& path) {
  // With no scripted answer the real box opens, and the question is not added to
  // overwrite_questions; a BoxAnswerer can then click it.
  if (overwrite_answers.empty())
    return QtDialogs::AskOverwrite(parent, path);
  overwrite_questions.push_back(path);
  if (on_ask_overwrite)
    on_ask_overwrite();
  // The front is read only after the callback, which must therefore leave at least one answer in
  // the queue.
  const core::OverwriteAnswer answer = overwrite_answers.front();
  overwrite_answers.pop_front();
  return answer;
}

BoxAnswerer::BoxAnswerer(QStringList answers) : answers_(std::move(answers)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(5);
}

void BoxAnswerer::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // A box may still be the active modal widget on the next tick, so answered_ keeps it from being
  // answered twice. As a QPointer it turns null when the box dies, so a later box at the same
  // address counts as new.
  if (box == nullptr || box == answered_ || !box->isVisible())
    return;
  answered_ = box;
  SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}, {}, false};
  for (QAbstractButton* button : box->buttons())
    shown.buttons << button->text();
  if (const auto* lines = box->findChild<QPlainTextEdit*>(); lines != nullptr) {
    shown.lines = lines->toPlainText();
    shown.lines_read_only = lines->isReadOnly();
  }
  shown.parent = box->parentWidget();
  shown.shown_over =
      box->windowHandle() != nullptr ? box->windowHandle()->transientParent() : nullptr;
  shown.modality = box->windowModality();
  // Everything is copied into `seen` before the click, because the click can close the box and end
  // its life.
  seen.push_back(shown);
  const QString answer = answers_.isEmpty() ? QStringLiteral("OK") : answers_.takeFirst();
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == answer) {
      button->click();
      return;
    }
  }
  box->reject();  // no such button: the test sees the box and the unanswered text
}

WindowHarness::WindowHarness() {
  // The creation handler runs before the first show, so the tests see the window as it is after
  // start-up.
  window.Handlers().FormCreate();
  window.show();
  (void)QTest::qWaitForWindowExposed(&window);
}

QPushButton* WindowHarness::Button(const char* name) const {
  return Child<QPushButton>(name);
}

void WindowHarness::Click(const char* button_name) const {
  QTest::mouseClick(Button(button_name), Qt::LeftButton);
}

void WindowHarness::TypeFilter(const QString& text) const {
  auto* edit = Child<QLineEdit>("EditFiltre");
  // Clearing first makes the typed text replace the old filter instead of extending it.
  edit->clear();
  QTest::keyClicks(edit, text);
}

QString WindowHarness::CountPanel() const {
  return Child<QLabel>("StatusPanel1")->text();
}

QString WindowHarness::HintPanel() const {
  return Child<QLabel>("StatusPanel0")->text();
}

QStringList WindowHarness::ListedPaths() const {
  const QAbstractItemModel* model = Child<QTreeView>("ListView1")->model();
  QStringList paths;
  for (int row = 0; row < model->rowCount(); ++row)
    paths << model->index(row, 0).data(Qt::DisplayRole).toString();
  return paths;
}

int WindowHarness::ShownImage(int row) const {
  const QAbstractItemModel* model = Child<QTreeView>("ListView1")->model();
  const QIcon shown = qvariant_cast<QIcon>(model->index(row, 0).data(Qt::DecorationRole));
  // Icons are compared by cache key, which copies of one QIcon share; an equal-looking icon built
  // separately would give -1.
  for (int image = 0; image < search::kImageCount; ++image) {
    if (!shown.isNull() && shown.cacheKey() == window.Images().At(image).cacheKey())
      return image;
  }
  return -1;
}

void WindowHarness::DoubleClickRow(int row) const {
  auto* list = Child<QTreeView>("ListView1");
  // visualRect answers in viewport coordinates, so the click must go to the viewport and not to
  // the tree view itself.
  const QRect place = list->visualRect(list->model()->index(row, 0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void WindowHarness::ClickHeader() const {
  QHeaderView* header = Child<QTreeView>("ListView1")->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
}

}  // namespace oxl::test

namespace oxl::test {

QMenu* WindowHarness::OpenListMenu(bool by_keyboard, int row) const {
  auto* list = Child<QTreeView>("ListView1");
  const QModelIndex index = list->model()->index(row, 0);
  // An empty list has no such row, so the menu is asked for at a fixed point inside the viewport.
  const QPoint place = index.isValid() ? list->visualRect(index).center() : QPoint(10, 10);
  QContextMenuEvent event(by_keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                          place, list->viewport()->mapToGlobal(place));
  QApplication::sendEvent(list->viewport(), &event);
  auto* menu = Child<QMenu>("ListMenu");
  return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

void WindowHarness::ChooseMenuItem(QMenu* menu, const char* name) const {
  for (QAction* item : menu->actions()) {
    if (item->objectName() == QLatin1String(name)) {
      // The click lands on the item's rectangle, so the menu handles it and closes as it would for
      // a user. An unknown name clicks nothing and leaves the menu open.
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
      return;
    }
  }
}

}  // namespace oxl::test
