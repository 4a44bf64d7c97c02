#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/program_boxes.h"

namespace oxl::ui::win32 {

namespace {

// Long enough for any path the file dialog can return.
constexpr DWORD kPathBufferLength = 32768;

// A message box belongs to the main window: modal to it, it stays above it, is minimised and
// brought back with it, and cannot fall behind it. The system centres it on the window's
// screen. Only without a window (none created yet) does a box keep the whole program waiting.
int ShowMessageBox(HWND owner, const std::wstring& text, std::string_view title, UINT type) {
  return MessageBoxW(owner, text.c_str(), platform::Wide(title).c_str(),
                     type | (owner != nullptr ? 0 : MB_TASKMODAL));
}

// Where the picker opens: the folder's path, and its item in the shell's namespace when the
// program could find it.
struct PickerStart {
  const wchar_t* path = nullptr;
  PIDLIST_ABSOLUTE item = nullptr;
};

// The picker opens on the folder it is given in lParam, as soon as it can be told: by its item,
// then by its path. Wine's picker finds a folder by only one of the two, and which one depends on
// what the process has done before; a selection it cannot find leaves the one before.
int CALLBACK OpenPickerOn(HWND picker, UINT message, LPARAM, LPARAM data) {
  const auto* start = reinterpret_cast<const PickerStart*>(data);
  if (message != BFFM_INITIALIZED || start == nullptr || start->path == nullptr)
    return 0;
  if (start->item != nullptr)
    SendMessageW(picker, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(start->item));
  SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->path));
  return 0;
}

}  // namespace

std::optional<std::wstring> SystemDialogs::PickFolder(HWND owner, const std::wstring& title,
                                                      const std::wstring& current) {
  // The shell names a folder without a trailing delimiter, a drive's root excepted.
  std::wstring start = current;
  if (start.size() > 3 && (start.back() == L'\\' || start.back() == L'/'))
    start.pop_back();
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;   // the owner stays disabled while the picker is open
  browse.pidlRoot = nullptr;  // the whole shell namespace
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  browse.lpfn = OpenPickerOn;
  PickerStart start_at;
  if (!start.empty()) {
    start_at.path = start.c_str();
    if (FAILED(SHParseDisplayName(start_at.path, nullptr, &start_at.item, 0, nullptr)))
      start_at.item = nullptr;
  }
  browse.lParam = reinterpret_cast<LPARAM>(&start_at);

  // No "drive not ready" boxes while the user browses empty drives.
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  SetErrorMode(previous_mode);
  CoTaskMemFree(start_at.item);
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

void SystemDialogs::ShowError(HWND owner, const std::wstring& message) {
  ShowMessageBox(owner, message, core::texts::kErrorTitle, MB_ICONERROR | MB_OK);
}

bool SystemDialogs::ConfirmOverwrite(HWND owner, const std::wstring& path) {
  const std::wstring question =
      platform::Wide(core::texts::OverwriteQuestion(platform::Utf8(path)));
  return ShowMessageBox(owner, question, core::texts::kOverwriteTitle,
                        MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

void SystemDialogs::ReportFileError(HWND owner, const std::wstring& message) {
  ShowMessageBox(owner, message, core::texts::kErrorTitle, MB_ICONERROR | MB_OK);
}

core::OverwriteAnswer SystemDialogs::AskOverwrite(HWND owner, const std::wstring& path) {
  return AskOverwriteBox(owner,
                         platform::Wide(core::texts::OverwriteQuestion(platform::Utf8(path))));
}

void SystemDialogs::ShowFailureReport(HWND owner, const std::wstring& summary,
                                      const std::vector<std::wstring>& failures) {
  std::wstring lines;
  for (const std::wstring& failure : failures) {
    if (!lines.empty())
      lines += L"\r\n";
    lines += failure;
  }
  ShowFailureReportBox(owner, summary, lines);
}

std::optional<std::size_t> SystemDialogs::ChooseFromMenu(HWND owner, POINT where,
                                                         const std::vector<std::wstring>& items) {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr)
    return std::nullopt;
  // Command 0 means no choice: the items are numbered from 1.
  for (std::size_t i = 0; i < items.size(); ++i)
    AppendMenuW(menu, MF_STRING, i + 1, items[i].c_str());
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       where.x, where.y, owner, nullptr));
  DestroyMenu(menu);
  if (chosen == 0 || chosen > items.size())
    return std::nullopt;
  return chosen - 1;
}

}  // namespace oxl::ui::win32
