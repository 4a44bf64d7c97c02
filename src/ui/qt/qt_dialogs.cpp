#include "ui/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>

#include "core/texts.h"
#include "ui/qt/french_file_details.h"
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

// Qt's file dialog keeps its history, its side bar and its columns in the user's settings
// ($HOME/.config/QtProject.conf) when it closes. The program writes no file of its own, so the
// user's settings of Qt's own components are sent where no file can be made: a folder under
// /dev/null. What the dialog would read there is nothing, so it opens as new each time.
void KeepNoSettingsOfQt() {
  static const bool kept = [] {
    const QString nowhere = QStringLiteral("/dev/null/oxl-util");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
    return true;
  }();
  (void)kept;
}

std::optional<QString> FirstSelected(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty())
    return std::nullopt;
  return files.first();
}

// Échap, or the box closed, ends the question with QMessageBox::Cancel: the command stops, as
// Échap stops it in the window. A message box would click its escape button instead.
class EscapeStops : public QObject {
 public:
  explicit EscapeStops(QMessageBox* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == box_ && (escape || event->type() == QEvent::Close)) {
      box_->done(QMessageBox::Cancel);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QMessageBox* box_;
};

}  // namespace

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title,
                                              const QString& current) {
  KeepNoSettingsOfQt();
  auto dialog = std::make_unique<QFileDialog>(parent, title);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  // The desktop's own folder picker speaks the machine's language; Qt's speaks French.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  ShowDetailsInFrench(*dialog);
  if (!current.isEmpty())
    dialog->setDirectory(current);
  return dialog;
}

std::unique_ptr<QFileDialog> MakeSourceFileDialog(QWidget* parent, const QString& current) {
  KeepNoSettingsOfQt();
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  // A link must come back as itself, so that a link can be the file that is distributed; the
  // desktop's own dialogs may follow links, so Qt's dialog is used.
  dialog->setOption(QFileDialog::DontResolveSymlinks, true);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  ShowDetailsInFrench(*dialog);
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

std::unique_ptr<QMessageBox> MakeOverwriteForAllQuestion(QWidget* parent, const QString& path) {
  std::unique_ptr<QMessageBox> box = MakeOverwriteQuestion(parent, path);
  box->setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                          QMessageBox::NoToAll);
  box->button(QMessageBox::Yes)->setText(ToQt(core::texts::kYesButton));
  box->button(QMessageBox::YesToAll)->setText(ToQt(core::texts::kYesToAllButton));
  box->button(QMessageBox::No)->setText(ToQt(core::texts::kNoButton));
  box->button(QMessageBox::NoToAll)->setText(ToQt(core::texts::kNoToAllButton));
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(static_cast<QAbstractButton*>(nullptr));
  box->installEventFilter(new EscapeStops(box.get()));
  return box;
}

core::OverwriteAnswer OverwriteAnswerOf(QMessageBox::StandardButton clicked) {
  switch (clicked) {
    case QMessageBox::Yes:
      return core::OverwriteAnswer::kYes;
    case QMessageBox::YesToAll:
      return core::OverwriteAnswer::kYesToAll;
    case QMessageBox::NoToAll:
      return core::OverwriteAnswer::kNoToAll;
    case QMessageBox::Cancel:
      return core::OverwriteAnswer::kStop;  // Échap, or the box closed
    default:
      return core::OverwriteAnswer::kNo;
  }
}

std::unique_ptr<QMessageBox> MakeFailureReport(QWidget* parent, const QString& summary,
                                               const QStringList& failures) {
  std::unique_ptr<QMessageBox> box = MakeErrorBox(parent, summary);
  // The lines go into a read-only text under the summary rather than into the box's hidden
  // "details": they are what the user came to read, and a path can be selected and copied.
  auto* lines = new QPlainTextEdit(failures.join(QLatin1Char('\n')), box.get());
  lines->setObjectName(QStringLiteral("FailureLines"));
  lines->setReadOnly(true);
  // A failure names two paths and a reason: wrapped, the reason stays in sight.
  lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  const QFontMetrics metrics(lines->font());
  lines->setMinimumSize(metrics.averageCharWidth() * 72, metrics.lineSpacing() * 10);
  // The box lays out its icon, text and buttons on a grid; the list goes between the text and
  // the buttons, in the text's column.
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  auto* buttons = box->findChild<QDialogButtonBox*>();
  if (grid != nullptr && buttons != nullptr) {
    int row = 0, column = 0, row_span = 0, column_span = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &row_span, &column_span);
    grid->removeWidget(buttons);
    const int text_column = grid->columnCount() - 1;
    grid->addWidget(lines, row, text_column, 1, 1);
    grid->addWidget(buttons, row + 1, column, row_span, column_span);
  }
  return box;
}

std::optional<QString> QtDialogs::PickFolder(QWidget* parent, const QString& title,
                                             const QString& current) {
  return FirstSelected(*MakeFolderDialog(parent, title, current));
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

core::OverwriteAnswer QtDialogs::AskOverwrite(QWidget* parent, const QString& path) {
  const std::unique_ptr<QMessageBox> box = MakeOverwriteForAllQuestion(parent, path);
  CentreOnScreen(*box, parent);
  return OverwriteAnswerOf(static_cast<QMessageBox::StandardButton>(box->exec()));
}

void QtDialogs::ReportFileError(QWidget* parent, const QString& message) {
  ShowError(parent, message);
}

void QtDialogs::ShowFailureReport(QWidget* parent, const QString& summary,
                                  const QStringList& failures) {
  const std::unique_ptr<QMessageBox> box = MakeFailureReport(parent, summary, failures);
  CentreOnScreen(*box, parent);
  box->exec();
}

}  // namespace oxl::ui::qt
