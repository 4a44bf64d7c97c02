// The real dialogs: Qt's file dialogs and message boxes with the program's texts. Each box is
// built by its own function so that its settings can be checked without showing it.
#pragma once

#include <QMessageBox>
#include <memory>

#include "ui/qt/dialog_seam.h"

class QFileDialog;

namespace oxl::ui::qt {

// Folders only, titled `title`, opening on the folder `current` when given, none preselected.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title,
                                              const QString& current);
// One existing file, no type filter, links not followed, opening on `current` when given.
std::unique_ptr<QFileDialog> MakeSourceFileDialog(QWidget* parent, const QString& current);
// "Erreur", the error icon, `message`, one button "OK".
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message);
// The overwrite question about `path`, with the buttons "Oui" and "Non" ("Non" by default).
std::unique_ptr<QMessageBox> MakeOverwriteQuestion(QWidget* parent, const QString& path);
// The same question with "Oui", "Oui pour tous", "Non" and "Non pour tous" ("Non" by default);
// Échap, or closing it, ends it with QMessageBox::Cancel: the command stops.
std::unique_ptr<QMessageBox> MakeOverwriteForAllQuestion(QWidget* parent, const QString& path);
// The answer that the button `clicked` of MakeOverwriteForAllQuestion's box gives.
core::OverwriteAnswer OverwriteAnswerOf(QMessageBox::StandardButton clicked);
// "Erreur", the error icon, `summary`, then the read-only list of `failures` (one a line) that
// the user can scroll, select and copy, one button "OK".
std::unique_ptr<QMessageBox> MakeFailureReport(QWidget* parent, const QString& summary,
                                               const QStringList& failures);

class QtDialogs : public DialogSeam {
 public:
  std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                    const QString& current) override;
  std::optional<QString> PickSourceFile(QWidget* parent, const QString& current) override;
  void ShowError(QWidget* parent, const QString& message) override;
  bool ConfirmOverwrite(QWidget* parent, const QString& path) override;
  core::OverwriteAnswer AskOverwrite(QWidget* parent, const QString& path) override;
  void ReportFileError(QWidget* parent, const QString& message) override;
  void ShowFailureReport(QWidget* parent, const QString& summary,
                         const QStringList& failures) override;
};

}  // namespace oxl::ui::qt
