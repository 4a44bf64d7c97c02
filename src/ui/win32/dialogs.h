// The modal dialogs the main window opens. The window only calls this interface, so that tests
// can answer the dialogs instead of a person; SystemDialogs opens the real ones.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace oxl::ui::win32 {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The folder picker; the chosen folder's path, nothing when the user cancels.
  virtual std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title) = 0;
  // The file-open dialog opening on `current` (may be empty); the chosen file, shortcuts as
  // themselves, or nothing when the user cancels.
  virtual std::optional<std::wstring> PickSourceFile(HWND owner, const std::wstring& current) = 0;
  // The error box "Erreur" with the error icon and one OK button.
  virtual void ShowError(HWND owner, const std::wstring& message) = 0;
  // May a copy replace the existing file `path`? (Oui / Non)
  virtual bool ConfirmOverwrite(HWND owner, const std::wstring& path) = 0;
  // A copy or a deletion failed.
  virtual void ReportFileError(HWND owner, const std::wstring& message) = 0;
};

// The system's own dialogs.
class SystemDialogs : public Dialogs {
 public:
  std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title) override;
  std::optional<std::wstring> PickSourceFile(HWND owner, const std::wstring& current) override;
  void ShowError(HWND owner, const std::wstring& message) override;
  bool ConfirmOverwrite(HWND owner, const std::wstring& path) override;
  void ReportFileError(HWND owner, const std::wstring& message) override;
};

}  // namespace oxl::ui::win32
