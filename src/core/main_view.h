// What the commands see of the main window. Each window (Win32, Qt, or a test's recording view)
// implements it; the commands never touch a control directly. What the file primitives may say
// to the user comes from FileOpsDialogue.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_ops_dialogue.h"

namespace oxl::core {

// The commands whose availability is the enabled state of their button.
enum class Command { kSearch, kCopy, kDelete, kReplace };

class MainView : public FileOpsDialogue {
 public:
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

  // Long work. A view that offers less keeps the behaviour of a plain window: these defaults.

  // The progress of a running search or command, in a part of the status bar of its own; an
  // empty text takes the part away.
  virtual void SetProgressText(const std::string&) {}
  // Between two entries of a command: the window is painted and sees Échap, and nothing else.
  virtual void LetCommandShowProgress() {}
  // The overwrite question with its four answers, naming the full destination path.
  virtual OverwriteAnswer AskOverwrite(const std::string& path) {
    return ConfirmOverwrite(path) ? OverwriteAnswer::kYes : OverwriteAnswer::kNo;
  }
  // The one report of a command's failures: `summary`, then a line per failure (path and
  // reason) that the user can scroll and copy.
  virtual void ShowFailureReport(const std::string& summary,
                                 const std::vector<std::string>& failures) {
    (void)summary;
    for (const std::string& failure : failures)
      ReportFileError(failure);
  }
  // Every selected entry, from the top.
  virtual std::vector<std::size_t> SelectedEntries() const {
    const std::optional<std::size_t> first = FirstSelectedEntry();
    return first ? std::vector<std::size_t>{*first} : std::vector<std::size_t>{};
  }
  // Puts `text` on the clipboard.
  virtual void SetClipboardText(const std::string&) {}

  // A search's results as the walk meets them. A window shows the list once the search has
  // ended; a view that writes results as they come (the command line) takes them here.
  // Each path found, in the list's order, before it is listed.
  virtual void EntryFound(std::string_view) {}
  // A folder of the tree (the root included, path with its delimiter) that could not be read:
  // the search goes on without what it holds.
  virtual void FolderUnreadable(std::string_view) {}
  // Once a search has ended, the folders it could not read, in the walk's order: `summary`
  // says what is missing from the list, one line names each folder. A window shows them in its
  // report of failures; a view that told each one as it came has nothing more to say.
  virtual void ShowUnreadableFolders(const std::string& summary,
                                     const std::vector<std::string>& folders) {
    ShowFailureReport(summary, folders);
  }
  // A search that could not go on (no file handle left): `message` says where it stopped. The
  // previous list, its count and the commands stay. A window shows it in its error box.
  virtual void ShowSearchFailure(const std::string& message) { ShowError(message); }
};

}  // namespace oxl::core
