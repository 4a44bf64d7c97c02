// What the window tests share: the real window with its file dialogs answered by the test,
// and a helper that answers the real message boxes as they open.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/qt_dialogs.h"

class QLabel;
class QWindow;
class QMenu;
class QPushButton;

namespace oxl::test {

// The real message boxes; the folder picker and the file dialog answer what the test says
// (nothing: the user cancels).
class ScriptedDialogs : public ui::qt::QtDialogs {
 public:
  std::optional<QString> folder_answer;
  std::optional<QString> file_answer;
  std::vector<QString> folder_titles;
  std::vector<QString> folder_starts;
  std::vector<QString> file_starts;
  std::vector<const QWidget*> picker_parents;  // of the folder picker and the file dialog
  std::function<void()> on_pick_folder;        // runs when the folder picker opens (may throw)
  // While not empty, the overwrite questions are answered from here, in order, and
  // on_ask_overwrite runs as each is asked; then the real box is shown.
  std::deque<core::OverwriteAnswer> overwrite_answers;
  std::vector<QString> overwrite_questions;
  std::function<void()> on_ask_overwrite;

  std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                    const QString& current) override;
  std::optional<QString> PickSourceFile(QWidget* parent, const QString& current) override;
  core::OverwriteAnswer AskOverwrite(QWidget* parent, const QString& path) override;
};

// A message box as the user saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // in the order shown
  QString lines;        // the failure report's list of lines, if the box has one
  bool lines_read_only = false;
  const QWidget* parent = nullptr;
  const QWindow* shown_over = nullptr;  // the window system's owner: the transient parent
  Qt::WindowModality modality = Qt::NonModal;
};

// Watches for modal message boxes while alive and answers each by clicking the button with the
// next text of `answers`, or "OK" when they run out.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QStringList answers = {});
  std::vector<SeenBox> seen;

 private:
  void Poll();
  QStringList answers_;
  QTimer timer_;
  QPointer<QMessageBox> answered_;
};

class WindowHarness {
 public:
  WindowHarness();

  template <class T>
  T* Child(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  QPushButton* Button(const char* name) const;
  void Click(const char* button_name) const;
  void TypeFilter(const QString& text) const;
  QString CountPanel() const;
  QString HintPanel() const;
  // The list's rows as the user sees them: the path texts, in order.
  QStringList ListedPaths() const;
  // The picture shown before row `row`, as an image index of ImageList1 (-1: none of them).
  int ShownImage(int row) const;
  void DoubleClickRow(int row) const;
  void ClickHeader() const;
  // Opens the list's menu as the platform does for the right button (at `row`) or the menu key,
  // and returns it; nullptr when no menu opened.
  QMenu* OpenListMenu(bool by_keyboard, int row = 0) const;
  // Clicks the item `name` of the open menu `menu`.
  void ChooseMenuItem(QMenu* menu, const char* name) const;

  ScriptedDialogs dialogs;
  ui::qt::FormIcones window{dialogs};
};

}  // namespace oxl::test
