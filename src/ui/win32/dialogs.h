// The modal dialogs the main window opens. The window only calls this interface, so that tests
// can answer the dialogs instead of a person; SystemDialogs opens the real ones.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/file_ops_dialogue.h"

namespace oxl::ui::win32 {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The folder picker, opening on `current` (may be empty); the chosen folder's path, nothing
  // when the user cancels.
  virtual std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title,
                                                 const std::wstring& current) = 0;
  // The file-open dialog opening on `current` (may be empty); the chosen file, shortcuts as
  // themselves, or nothing when the user cancels.
  virtual std::optional<std::wstring> PickSourceFile(HWND owner, const std::wstring& current) = 0;
  // The error box "Erreur" with the error icon and one OK button.
  virtual void ShowError(HWND owner, const std::wstring& message) = 0;
  // May a copy replace the existing file `path`? (Oui / Non)
  virtual bool ConfirmOverwrite(HWND owner, const std::wstring& path) = 0;
  // A copy or a deletion failed.
  virtual void ReportFileError(HWND owner, const std::wstring& message) = 0;
  // May a copy replace the existing file `path`? Four answers, two of them for the rest of the
  // command.
  virtual core::OverwriteAnswer AskOverwrite(HWND owner, const std::wstring& path) = 0;
  // The one report of a command's failures, a line per failure.
  virtual void ShowFailureReport(HWND owner, const std::wstring& summary,
                                 const std::vector<std::wstring>& failures) = 0;
  // A pop-up menu of `items` at `where` (screen coordinates); the index of the chosen item,
  // nothing when the menu is closed without a choice.
  virtual std::optional<std::size_t> ChooseFromMenu(HWND owner, POINT where,
                                                    const std::vector<std::wstring>& items) = 0;
};

// The system's own dialogs.
class SystemDialogs : public Dialogs {
 public:
  std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title,
                                         const std::wstring& current) override;
  std::optional<std::wstring> PickSourceFile(HWND owner, const std::wstring& current) override;
  void ShowError(HWND owner, const std::wstring& message) override;
  bool ConfirmOverwrite(HWND owner, const std::wstring& path) override;
  void ReportFileError(HWND owner, const std::wstring& message) override;
  core::OverwriteAnswer AskOverwrite(HWND owner, const std::wstring& path) override;
  void ShowFailureReport(HWND owner, const std::wstring& summary,
                         const std::vector<std::wstring>& failures) override;
  std::optional<std::size_t> ChooseFromMenu(HWND owner, POINT where,
                                            const std::vector<std::wstring>& items) override;
};

}  // namespace oxl::ui::win32
