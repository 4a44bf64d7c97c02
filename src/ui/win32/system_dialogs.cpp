#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "core/texts.h"
#include "platform/wide_text_win32.h"
#include "ui/win32/dialogs.h"

namespace oxl::ui::win32 {

namespace {

// Long enough for any path the file dialog can return.
constexpr DWORD kPathBufferLength = 32768;

// Message boxes are centred on the screen and keep every window of the program disabled while
// they are open, whoever asks.
int ShowMessageBox(const std::wstring& text, std::string_view title, UINT type) {
  return MessageBoxW(nullptr, text.c_str(), platform::Wide(title).c_str(), type | MB_TASKMODAL);
}

}  // namespace

std::optional<std::wstring> SystemDialogs::PickFolder(HWND owner, const std::wstring& title) {
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;   // the owner stays disabled while the picker is open
  browse.pidlRoot = nullptr;  // the whole shell namespace
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;

  // No "drive not ready" boxes while the user browses empty drives.
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  SetErrorMode(previous_mode);
  if (chosen == nullptr)
    return std::nullopt;

  std::wstring path(MAX_PATH, L'\0');
  const bool has_path = SHGetPathFromIDListW(chosen, path.data());
  CoTaskMemFree(chosen);
  if (!has_path)
    return std::nullopt;
  path.resize(wcslen(path.c_str()));
  return path;
}

std::optional<std::wstring> SystemDialogs::PickSourceFile(HWND owner, const std::wstring& current) {
  std::vector<wchar_t> file(kPathBufferLength, L'\0');
  current.copy(file.data(), file.size() - 1);  // opens on the previous file

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathBufferLength;
  // No filter and no title; a shortcut is returned as itself; the read-only box stays.
  dialog.Flags = OFN_NODEREFERENCELINKS | OFN_ENABLESIZING | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog))
    return std::nullopt;
  return std::wstring(file.data());
}

void SystemDialogs::ShowError(HWND, const std::wstring& message) {
  ShowMessageBox(message, core::texts::kErrorTitle, MB_ICONERROR | MB_OK);
}

bool SystemDialogs::ConfirmOverwrite(HWND, const std::wstring& path) {
  const std::wstring question =
      platform::Wide(core::texts::OverwriteQuestion(platform::Utf8(path)));
  return ShowMessageBox(question, core::texts::kOverwriteTitle, MB_ICONQUESTION | MB_YESNO) ==
         IDYES;
}

void SystemDialogs::ReportFileError(HWND, const std::wstring& message) {
  ShowMessageBox(message, core::texts::kErrorTitle, MB_ICONERROR | MB_OK);
}

}  // namespace oxl::ui::win32
