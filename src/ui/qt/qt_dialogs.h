// The real dialogs: Qt's file dialogs and message boxes with the program's texts. Each box is
// built by its own function so that its settings can be checked without showing it.
#pragma once

#include <memory>

#include "ui/qt/dialog_seam.h"

class QFileDialog;
class QMessageBox;

namespace oxl::ui::qt {

// Folders only, titled `title`, opening with no folder preselected.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title);
// One existing file, no type filter, links not followed, opening on `current` when given.
std::unique_ptr<QFileDialog> MakeSourceFileDialog(QWidget* parent, const QString& current);
// "Erreur", the error icon, `message`, one button "OK".
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message);
// The overwrite question about `path`, with the buttons "Oui" and "Non" ("Non" by default).
std::unique_ptr<QMessageBox> MakeOverwriteQuestion(QWidget* parent, const QString& path);

class QtDialogs : public DialogSeam {
 public:
  std::optional<QString> PickFolder(QWidget* parent, const QString& title) override;
  std::optional<QString> PickSourceFile(QWidget* parent, const QString& current) override;
  void ShowError(QWidget* parent, const QString& message) override;
  bool ConfirmOverwrite(QWidget* parent, const QString& path) override;
  void ReportFileError(QWidget* parent, const QString& message) override;
};

}  // namespace oxl::ui::qt
