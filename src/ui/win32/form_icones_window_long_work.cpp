// FormIconesWindow during long work: what stays available, the pointer, the events a running
// walk lets in and the few a running command lets in (Échap and closing), and the progress.
#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::ui::win32 {

namespace {

// How often a running walk lets the window handle its events. Often enough for the window to
// answer at once, seldom enough that a walk through many folders does not spend its time in
// the message queue.
constexpr ULONGLONG kPumpIntervalMilliseconds = 10;

}  // namespace

ControlId FormIconesWindow::ControlOf(core::Command command) {
  switch (command) {
    case core::Command::kSearch:
      return kBitBtnSearch;
    case core::Command::kCopy:
      return kBitBtnCopy;
    case core::Command::kDelete:
      return kBitBtnDelete;
    case core::Command::kReplace:
      return kBitBtnReplace;
  }
  return kBitBtnSearch;
}

void FormIconesWindow::ApplyAvailability() {
  for (const ControlRow& row : Controls()) {
    const HWND control = ControlHandle(row.id);
    if (control == nullptr)
      continue;
    const bool enabled = wanted_enabled_[row.id] && CanActDuring(row.id, long_work_);
    if (enabled == (IsWindowEnabled(control) != FALSE))
      continue;
    const HWND focus = GetFocus();
    if (!enabled && focus != nullptr && (focus == control || IsChild(control, focus))) {
      focus_to_restore_ = control;
      SetFocus(window_);
    }
    EnableWindow(control, enabled ? TRUE : FALSE);
    if (enabled && focus_to_restore_ == control) {
      focus_to_restore_ = nullptr;
      if ((focus == nullptr || focus == window_) && GetActiveWindow() == window_)
        SetFocus(control);
    }
  }
}

void FormIconesWindow::ShowLongWork(LongWork work) {
  if (work == long_work_)
    return;
  long_work_ = work;
  if (window_ == nullptr)
    return;  // closed during the work
  ApplyAvailability();
  controls_.SetProgressText(platform::Wide(ProgressPartText(progress_text_, long_work_)));
  RefreshPointer();
}

bool FormIconesWindow::SetLongWorkPointer(LPARAM hit) const {
  if (long_work_ == LongWork::kNone || LOWORD(hit) != HTCLIENT)
    return false;
  // The pointer of work going on in the background: the window still takes Échap.
  SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
  return true;
}

void FormIconesWindow::RefreshPointer() const {
  POINT where;
  if (window_ == nullptr || !GetCursorPos(&where))
    return;
  const HWND under = WindowFromPoint(where);
  if (under != window_ && !IsChild(window_, under))
    return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(where.x, where.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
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

}  // namespace oxl::ui::win32
