// The Linux window during long work: which controls can act, the busy pointer, Échap from any
// control, input held back between two entries of a command, closing while a command runs,
// and the guard that keeps an exception from crossing Qt's event loop.
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <exception>

#include "core/texts.h"
#include "ui/form_layout.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

namespace {

using layout::Control;

// What the user does with the keyboard, the mouse, a pen or a finger, as opposed to what the
// program and the window system do (painting, timers, moving the window).
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool IsEscapeKey(const QEvent* event) {
  return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
         static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

void FormIcones::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.ShowError(this, ToQt(error.what()));
  } catch (...) {
    dialogs_.ShowError(this, ToQt(core::texts::kUnexpectedError));
  }
  if (close_after_command_) {
    close_after_command_ = false;
    close();
  }
}

layout::Control FormIcones::ControlOf(core::Command command) {
  switch (command) {
    case core::Command::kSearch:
      return Control::kBitBtnSearch;
    case core::Command::kCopy:
      return Control::kBitBtnCopy;
    case core::Command::kDelete:
      return Control::kBitBtnDelete;
    case core::Command::kReplace:
      return Control::kBitBtnReplace;
  }
  return Control::kBitBtnSearch;
}

void FormIcones::ApplyAvailability() {
  QWidget* const focus = QApplication::focusWidget();
  for (const layout::Place& place : layout::Places()) {
    QWidget* widget = WidgetOf(place.control);
    const bool enabled = wanted_enabled_[place.control] && CanActDuring(place.control, long_work_);
    if (widget == nullptr || widget->isEnabled() == enabled)
      continue;
    if (!enabled && focus != nullptr && (focus == widget || widget->isAncestorOf(focus)))
      focus_to_restore_ = widget;
    widget->setEnabled(enabled);
  }
  if (focus_to_restore_ && focus_to_restore_->isEnabled()) {
    // Qt gave the focus to the next control that could take it, or to none.
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now->window() != this)
      focus_to_restore_->setFocus();
    focus_to_restore_ = nullptr;
  }
}

void FormIcones::ShowLongWork(LongWork work) {
  if (work == long_work_)
    return;
  long_work_ = work;
  ApplyAvailability();
  // The pointer of work going on in the background: the window still takes Échap. The filter
  // keeps its own text pointer otherwise.
  if (work == LongWork::kNone) {
    unsetCursor();
    filter_edit_->setCursor(Qt::IBeamCursor);
  } else {
    setCursor(Qt::BusyCursor);
    filter_edit_->setCursor(Qt::BusyCursor);
  }
  SetProgressText(progress_text_);
}

bool FormIcones::IsEscapeInWindow(QObject* watched, QEvent* event) const {
  if (event->type() != QEvent::KeyPress || !IsEscapeKey(event))
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == this;
}

// Installed on the application, so it sees the events of every object of the program.
bool FormIcones::eventFilter(QObject* watched, QEvent* event) {
  if (watched == status_bar_ && event->type() == QEvent::Resize)
    PlaceStatusPanels();
  if (watched == panel_ && event->type() == QEvent::Resize)
    FitSourceFileLabel();
  if (IsEscapeInWindow(watched, event)) {
    // Whichever control has the focus; with nothing running it stops nothing.
    handlers_.EscapePressed();
    return true;
  }
  if (showing_command_progress_ && IsUserInput(event->type()) && !IsEscapeKey(event))
    return true;
  if (!hints_enabled_ && (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip))
    return true;  // hints are off for the whole program
  return QMainWindow::eventFilter(watched, event);
}

void FormIcones::closeEvent(QCloseEvent* event) {
  if (showing_command_progress_) {
    // A command is never cut short in an entry: it stops after the current one, shows what it
    // has to report, and the window closes then.
    handlers_.EscapePressed();
    close_after_command_ = true;
    event->ignore();
    return;
  }
  // A search still walking sees this at its next folder and stops without touching the list.
  closing_ = true;
  QMainWindow::closeEvent(event);
}

}  // namespace oxl::ui::qt
