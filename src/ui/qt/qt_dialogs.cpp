#include "ui/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/texts.h"
#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

namespace {

// The program's boxes stand in the middle of the screen, wherever the window is.
void CentreOnScreen(QWidget& box, QWidget* parent) {
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  box.adjustSize();
  QRect frame = box.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  box.move(frame.topLeft());
}

std::optional<QString> FirstSelected(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty())
    return std::nullopt;
  return files.first();
}

}  // namespace

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title) {
  auto dialog = std::make_unique<QFileDialog>(parent, title);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  return dialog;
}

std::unique_ptr<QFileDialog> MakeSourceFileDialog(QWidget* parent, const QString& current) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  // A link must come back as itself, so that a link can be the file that is distributed; the
  // desktop's own dialogs may follow links, so Qt's dialog is used.
  dialog->setOption(QFileDialog::DontResolveSymlinks, true);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  if (!current.isEmpty())
    dialog->selectFile(current);
  return dialog;
}

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(ToQt(core::texts::kErrorTitle));
  box->setIcon(QMessageBox::Critical);
  box->setText(message);
  box->setStandardButtons(QMessageBox::Ok);
  box->button(QMessageBox::Ok)->setText(ToQt(core::texts::kOkButton));
  box->setEscapeButton(QMessageBox::Ok);
  return box;
}

std::unique_ptr<QMessageBox> MakeOverwriteQuestion(QWidget* parent, const QString& path) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setWindowTitle(ToQt(core::texts::kOverwriteTitle));
  box->setIcon(QMessageBox::Question);
  box->setText(ToQt(core::texts::OverwriteQuestion(FromQt(path))));
  box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box->button(QMessageBox::Yes)->setText(ToQt(core::texts::kYesButton));
  box->button(QMessageBox::No)->setText(ToQt(core::texts::kNoButton));
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

std::optional<QString> QtDialogs::PickFolder(QWidget* parent, const QString& title) {
  return FirstSelected(*MakeFolderDialog(parent, title));
}

std::optional<QString> QtDialogs::PickSourceFile(QWidget* parent, const QString& current) {
  return FirstSelected(*MakeSourceFileDialog(parent, current));
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  const std::unique_ptr<QMessageBox> box = MakeErrorBox(parent, message);
  CentreOnScreen(*box, parent);
  box->exec();
}

bool QtDialogs::ConfirmOverwrite(QWidget* parent, const QString& path) {
  const std::unique_ptr<QMessageBox> box = MakeOverwriteQuestion(parent, path);
  CentreOnScreen(*box, parent);
  return box->exec() == QMessageBox::Yes;
}

void QtDialogs::ReportFileError(QWidget* parent, const QString& message) {
  ShowError(parent, message);
}

}  // namespace oxl::ui::qt
