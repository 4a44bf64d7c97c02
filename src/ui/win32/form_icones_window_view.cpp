// FormIconesWindow as the commands and the window's behaviour see it: the view interface over
// the window's controls, status bar, list and dialogs. The window procedure and its events are
// in form_icones_window.cpp.
#include <cstring>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::ui::win32 {

namespace {

// How often a running walk lets the window handle its events. Often enough for the window to
// answer at once, seldom enough that a walk through many folders does not spend its time in
// the message queue.
constexpr ULONGLONG kPumpIntervalMilliseconds = 10;

}  // namespace

std::string FormIconesWindow::FilterText() const {
  return platform::Utf8(WindowText(ControlHandle(kEditFiltre)));
}

std::string FormIconesWindow::SearchRoot() const {
  return list_view_.SearchRoot();
}

std::string FormIconesWindow::SourceFile() const {
  return platform::Utf8(source_file_);
}

void FormIconesWindow::SetCountText(const std::string& text) {
  controls_.SetCountText(platform::Wide(text));
  AnnouncePartNameChange(ControlHandle(kStatusBar1), 1);
}

bool FormIconesWindow::CommandEnabled(core::Command command) const {
  return wanted_enabled_[ControlOf(command)];
}

void FormIconesWindow::SetCommandEnabled(core::Command command, bool enabled) {
  wanted_enabled_[ControlOf(command)] = enabled;
  ApplyAvailability();
}

void FormIconesWindow::ShowError(const std::string& message) {
  dialogs_.ShowError(window_, platform::Wide(message));
}

bool FormIconesWindow::ProcessPendingEvents() {
  const ULONGLONG now = GetTickCount64();
  if (!closing_ && now - last_pump_ >= kPumpIntervalMilliseconds) {
    last_pump_ = now;
    MSG message;
    while (!closing_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the main loop to see
        closing_ = true;
        break;
      }
      if (IsEscapeForThisWindow(message)) {
        form_.EscapePressed();  // the walk stops at its next folder
        continue;
      }
      Dispatch(message);
    }
  }
  return !closing_;
}

bool FormIconesWindow::IsEscapeForThisWindow(const MSG& message) const {
  return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
         message.wParam == VK_ESCAPE && window_ != nullptr &&
         (message.hwnd == window_ || IsChild(window_, message.hwnd));
}

bool FormIconesWindow::IsCloseKeyForThisWindow(const MSG& message) const {
  constexpr LPARAM kAltDown = LPARAM{1} << 29;  // the key message's context code
  return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
         (message.lParam & kAltDown) != 0 && window_ != nullptr &&
         (message.hwnd == window_ || IsChild(window_, message.hwnd));
}

void FormIconesWindow::LetCloseRequestsIn() {
  MSG message;
  // Posted by the window manager's close or by another program: WM_CLOSE then stops the command.
  while (window_ != nullptr && PeekMessageW(&message, window_, WM_CLOSE, WM_CLOSE, PM_REMOVE))
    DispatchMessageW(&message);
  while (window_ != nullptr &&
         PeekMessageW(&message, window_, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
    // Moving or sizing would run a loop of its own that hands the clicks on: only the close.
    if ((message.wParam & 0xFFF0) == SC_CLOSE)
      DispatchMessageW(&message);
  }
}

void FormIconesWindow::LetCommandShowProgress() {
  // A command yields to no handler: keys and clicks meant for the window are dropped, except
  // Échap, which stops the command after its current entry.
  // Closing the window is let in too: it stops the command as Échap does, and the window closes
  // once the command has ended.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    if (IsEscapeForThisWindow(message))
      form_.EscapePressed();
    else if (IsCloseKeyForThisWindow(message))
      SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
    // The close button follows the press until its release, then asks to close.
    if (message.message == WM_NCLBUTTONDOWN && message.wParam == HTCLOSE && message.hwnd == window_)
      DispatchMessageW(&message);
  }
  LetCloseRequestsIn();
  // Then the window and its controls paint what changed, with no message of the queue run.
  if (window_ != nullptr)
    RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FormIconesWindow::SetProgressText(const std::string& text) {
  progress_text_ = text;
  controls_.SetProgressText(platform::Wide(ProgressPartText(progress_text_, long_work_)));
}

core::OverwriteAnswer FormIconesWindow::AskOverwrite(const std::string& path) {
  return dialogs_.AskOverwrite(window_, platform::Wide(path));
}

void FormIconesWindow::ShowFailureReport(const std::string& summary,
                                         const std::vector<std::string>& failures) {
  std::vector<std::wstring> lines;
  lines.reserve(failures.size());
  for (const std::string& failure : failures)
    lines.push_back(platform::Wide(failure));
  dialogs_.ShowFailureReport(window_, platform::Wide(summary), lines);
}

std::vector<std::size_t> FormIconesWindow::SelectedEntries() const {
  return list_view_.SelectedEntries();
}

void FormIconesWindow::SetClipboardText(const std::string& text) {
  // Windows' text ends its lines with CR LF.
  std::wstring lines;
  for (const wchar_t c : platform::Wide(text)) {
    if (c == L'\n')
      lines += L'\r';
    lines += c;
  }
  if (!OpenClipboard(window_))
    return;
  EmptyClipboard();
  const SIZE_T bytes = (lines.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* place = GlobalLock(memory)) {
      std::memcpy(place, lines.c_str(), bytes);
      GlobalUnlock(memory);
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory);  // the clipboard did not take it
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

std::optional<std::size_t> FormIconesWindow::FirstSelectedEntry() const {
  return list_view_.FirstSelectedEntry();
}

bool FormIconesWindow::ConfirmOverwrite(const std::string& path) {
  return dialogs_.ConfirmOverwrite(window_, platform::Wide(path));
}

void FormIconesWindow::ReportFileError(const std::string& message) {
  dialogs_.ReportFileError(window_, platform::Wide(message));
}

void FormIconesWindow::SetSearchRoot(const std::string& root) {
  list_view_.SetSearchRoot(root);
}

void FormIconesWindow::SetSourceFile(const std::string& path) {
  source_file_ = platform::Wide(path);
  SetWindowTextW(ControlHandle(kLabelFile), source_file_.c_str());
  controls_.SizeLabelToText(kLabelFile);
  AnnounceNameChange(ControlHandle(kLabelFile));
}

void FormIconesWindow::SetHintsEnabled(bool enabled) {
  hints_.SetEnabled(enabled);
}

std::optional<std::string> FormIconesWindow::PickFolder(const std::string& title,
                                                        const std::string& current) {
  const std::optional<std::wstring> folder =
      dialogs_.PickFolder(window_, platform::Wide(title), platform::Wide(current));
  if (!folder)
    return std::nullopt;
  return platform::Utf8(*folder);
}

std::optional<std::string> FormIconesWindow::PickSourceFile(const std::string& current) {
  const std::optional<std::wstring> file =
      dialogs_.PickSourceFile(window_, platform::Wide(current));
  if (!file)
    return std::nullopt;
  return platform::Utf8(*file);
}

}  // namespace oxl::ui::win32
