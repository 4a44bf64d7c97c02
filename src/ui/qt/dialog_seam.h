// The window's dialogs, behind one interface so that tests can answer them. The window calls
// nothing else that blocks on the user.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace oxl::ui::qt {

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  // The folder picker titled `title`; nothing when the user cancels.
  virtual std::optional<QString> PickFolder(QWidget* parent, const QString& title) = 0;
  // The file-open dialog opening on `current` (may be empty); links come back as themselves.
  virtual std::optional<QString> PickSourceFile(QWidget* parent, const QString& current) = 0;
  // The error box "Erreur": error icon, the message, one button "OK".
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // The question before a copy replaces the existing file `path`: true for "Oui".
  virtual bool ConfirmOverwrite(QWidget* parent, const QString& path) = 0;
  // A copy or a deletion failed; the program goes on after the box is closed.
  virtual void ReportFileError(QWidget* parent, const QString& message) = 0;
};

}  // namespace oxl::ui::qt
