// What the commands see of the main window. Each window (Win32, Qt, or a test's recording view)
// implements it; the commands never touch a control directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace oxl::core {

// The commands whose availability is the enabled state of their button.
enum class Command { kSearch, kCopy, kDelete, kReplace };

class MainView {
 public:
  virtual ~MainView() = default;

  // Text of the filter edit.
  virtual std::string FilterText() const = 0;
  // The search root, shown as the caption of the list's column.
  virtual std::string SearchRoot() const = 0;
  // The source file chosen with "...", empty until one is chosen.
  virtual std::string SourceFile() const = 0;

  // Writes the count panel of the status bar.
  virtual void SetCountText(const std::string& text) = 0;

  virtual bool CommandEnabled(Command command) const = 0;
  virtual void SetCommandEnabled(Command command, bool enabled) = 0;

  // The modal error box "Erreur" with the error icon and one OK button.
  virtual void ShowError(const std::string& message) = 0;

  // Lets the window handle its pending events. False when the window is being closed, so that
  // a running walk stops.
  virtual bool ProcessPendingEvents() = 0;

  // Index of the selected entry nearest the top of the found list, if any.
  virtual std::optional<std::size_t> FirstSelectedEntry() const = 0;

  // The destination `path` exists already: may the copy replace it? (yes / no)
  virtual bool ConfirmOverwrite(const std::string& path) = 0;
  // A copy or a deletion failed; the message names the path and the reason.
  virtual void ReportFileError(const std::string& message) = 0;

  // False for a view without a window, such as the command line: the system's file operations
  // then open no box of their own and leave the overwrite question and every failure report to
  // the view, since nobody would be there to click.
  virtual bool SystemDialogsAllowed() const { return true; }
};

}  // namespace oxl::core
