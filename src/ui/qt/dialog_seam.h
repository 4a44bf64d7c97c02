// The window's dialogs, behind one interface so that tests can answer them. The window calls
// nothing else that blocks on the user.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/file_ops_dialogue.h"

class QWidget;

namespace oxl::ui::qt {

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  // The folder picker titled `title`, opening on the folder `current` (may be empty); nothing
  // when the user cancels.
  virtual std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                            const QString& current) = 0;
  // The file-open dialog opening on `current` (may be empty); links come back as themselves.
  virtual std::optional<QString> PickSourceFile(QWidget* parent, const QString& current) = 0;
  // The error box "Erreur": error icon, the message, one button "OK".
  virtual void ShowError(QWidget* parent, const QString& message) = 0;
  // The question before a copy replaces the existing file `path`: true for "Oui".
  virtual bool ConfirmOverwrite(QWidget* parent, const QString& path) = 0;
  // The same question with the answers that may hold for the rest of the command.
  virtual core::OverwriteAnswer AskOverwrite(QWidget* parent, const QString& path) = 0;
  // A copy or a deletion failed; the program goes on after the box is closed.
  virtual void ReportFileError(QWidget* parent, const QString& message) = 0;
  // The one box at the end of a command: "Erreur", error icon, `summary`, then `failures` in a
  // list the user can scroll, select and copy, one button "OK".
  virtual void ShowFailureReport(QWidget* parent, const QString& summary,
                                 const QStringList& failures) = 0;
};

}  // namespace oxl::ui::qt
