// The Linux window as the commands and the window's behaviour see it: the view interface over
// its controls, status bar, list and dialogs. Building the window and its events are in
// form_icones_window.cpp.
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "core/texts.h"
#include "ui/qt/elided_text.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/found_list_model.h"
#include "ui/qt/found_list_view.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/spoken_label.h"

namespace oxl::ui::qt {

std::string FormIcones::FilterText() const {
  return FromQt(filter_edit_->text());
}

std::string FormIcones::SearchRoot() const {
  return model_->SearchRoot();
}

void FormIcones::SetCountText(const std::string& text) {
  ShowSpoken(count_panel_, ToQt(text), core::texts::kCountPartName);
  if (!progress_panel_->isHidden())
    PlaceStatusPanels();
}

bool FormIcones::CommandEnabled(core::Command command) const {
  return wanted_enabled_[ControlOf(command)];
}

void FormIcones::SetCommandEnabled(core::Command command, bool enabled) {
  wanted_enabled_[ControlOf(command)] = enabled;
  ApplyAvailability();
}

void FormIcones::ShowError(const std::string& message) {
  dialogs_.ShowError(this, ToQt(message));
}

void FormIcones::SetProgressText(const std::string& text) {
  progress_text_ = text;
  const std::string shown = ProgressPartText(progress_text_, long_work_);
  ShowSpoken(progress_panel_, ToQt(shown), core::texts::kProgressPartName);
  progress_panel_->setVisible(!shown.empty());
  PlaceStatusPanels();
}

void FormIcones::LetCommandShowProgress() {
  // The command does not yield to other handlers: the event filter lets nothing but Échap
  // through from the user, and what else the user did meanwhile is dropped rather than kept
  // for later, so that a click made during a Copy cannot start a Delete once it ends.
  showing_command_progress_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  showing_command_progress_ = false;
}

core::OverwriteAnswer FormIcones::AskOverwrite(const std::string& path) {
  return dialogs_.AskOverwrite(this, ToQt(path));
}

void FormIcones::ShowFailureReport(const std::string& summary,
                                   const std::vector<std::string>& failures) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(failures.size()));
  for (const std::string& failure : failures)
    lines << ToQt(failure);
  dialogs_.ShowFailureReport(this, ToQt(summary), lines);
}

std::vector<std::size_t> FormIcones::SelectedEntries() const {
  std::vector<std::size_t> entries;
  for (const int row : list_->SelectedRows())
    entries.push_back(static_cast<std::size_t>(row));
  return entries;
}

void FormIcones::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(ToQt(text));
}

bool FormIcones::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !closing_;
}

std::optional<std::size_t> FormIcones::FirstSelectedEntry() const {
  const std::optional<int> row = list_->FirstSelectedRow();
  if (!row)
    return std::nullopt;
  return static_cast<std::size_t>(*row);
}

bool FormIcones::ConfirmOverwrite(const std::string& path) {
  return dialogs_.ConfirmOverwrite(this, ToQt(path));
}

void FormIcones::ReportFileError(const std::string& message) {
  dialogs_.ReportFileError(this, ToQt(message));
}

void FormIcones::SetSearchRoot(const std::string& root) {
  model_->SetSearchRoot(root);
}

void FormIcones::SetSourceFile(const std::string& path) {
  source_file_ = path;
  ShowSpoken(file_label_, ToQt(path), core::texts::kNoSourceFileName);  // read out whole
  FitSourceFileLabel();
}

void FormIcones::FitSourceFileLabel() {
  // The label runs to the panel's right edge; a longer path is shortened in its middle, so that
  // its beginning and the file's name show, and the whole path is its tooltip.
  const QString path = ToQt(source_file_);
  const int width = panel_->width() - file_label_->x() - 4;
  const QString shown = ElidedPath(path, file_label_->fontMetrics(), width);
  file_label_->setText(shown);
  file_label_->setToolTip(shown == path ? QString() : path);
  file_label_->adjustSize();
}

void FormIcones::SetHintsEnabled(bool enabled) {
  hints_enabled_ = enabled;
  if (!enabled)
    ShowHint(QString());
}

std::optional<std::string> FormIcones::PickFolder(const std::string& title,
                                                  const std::string& current) {
  const std::optional<QString> folder = dialogs_.PickFolder(this, ToQt(title), ToQt(current));
  if (!folder)
    return std::nullopt;
  return FromQt(*folder);
}

std::optional<std::string> FormIcones::PickSourceFile(const std::string& current) {
  const std::optional<QString> file = dialogs_.PickSourceFile(this, ToQt(current));
  if (!file)
    return std::nullopt;
  return FromQt(*file);
}

}  // namespace oxl::ui::qt
