/*
 * Runs the main window, from its creation to its closing, and turns what Windows reports into
 * calls on form_. Dispatch takes each queued message; WindowProc finds the object behind the
 * window and HandleMessage sorts the messages out to the On... methods. These reach the form
 * through RunHandler, or through RunCommand for the work on files, which holds a close back until
 * the command ends. wanted_enabled_ and long_work_ together decide which controls are on. window_
 * is set by the first message that carries the object and cleared by the last one, so a null
 * window_ means that there is no window.
 */
#include "ui/win32/form_icones_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/dpi.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_class.h"

namespace oxl::ui::win32 {

namespace {

// The window class carries the form's class name.
constexpr wchar_t kWindowClass[] = L"TFormIcones";

// OuterSize is given these same two style values, so that the frame it allows for is the frame the
// window really has.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

}  // namespace

FormIconesWindow::FormIconesWindow(HINSTANCE instance, Dialogs& dialogs)
    : instance_(instance), dialogs_(dialogs) {
  // Starts from the state in which FormControls::Create makes the controls, so that
  // ApplyAvailability changes nothing the program has not asked for.
  for (const ControlRow& row : Controls())
    wanted_enabled_[row.id] = row.enabled;
}

FormIconesWindow::~FormIconesWindow() {
  // The messages of the destruction reach WindowProc before DestroyWindow returns, while the
  // members are still alive. After an ordinary close window_ is already null and nothing is left
  // to do.
  if (window_ != nullptr)
    DestroyWindow(window_);
}

void FormIconesWindow::RegisterClasses(HINSTANCE instance) {
  if (WindowClassRegistered(instance, kWindowClass))
    return;  // the icons are loaded once
  const HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL));
  // LoadIconW gives the large size only; the small one is asked for apart, at the size the system
  // uses for it.
  const auto small_icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
  RegisterWindowClass(instance, kWindowClass, WindowProc, icon, small_icon);
  FormControls::RegisterPanelClass(instance);
}

bool FormIconesWindow::Create() {
  RegisterClasses(instance_);
  // A provisional size at 96 dpi: the DPI is known only once the window exists, and CreateControls
  // then sets the real size.
  const SIZE design_outer = OuterSize({layout::kClientWidth, layout::kClientHeight}, kWindowStyle,
                                      kWindowExStyle, layout::kDesignDpi);
  CreateWindowExW(kWindowExStyle, kWindowClass, platform::Wide(core::texts::kWindowCaption).c_str(),
                  kWindowStyle, layout::kWindowLeft, layout::kWindowTop, design_outer.cx,
                  design_outer.cy, nullptr, nullptr, instance_, this);
  // WindowProc has set window_ during CreateWindowExW, and WM_NCDESTROY clears it again if the
  // creation fails later on.
  if (window_ == nullptr)
    return false;
  PlaceOnScreen();
  // Runs last, when the controls exist and the window has its place. An exception from it is shown
  // in the error box, and Create still returns true.
  RunHandler([this] { form_.FormCreate(); });
  return true;
}

RECT FormIconesWindow::WorkArea() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

void FormIconesWindow::PlaceOnScreen() {
  // Centred on the screen it opens on, and never larger than what the task bar leaves of it.
  const RECT work = WorkArea();
  RECT frame;
  GetWindowRect(window_, &frame);
  const LONG width = std::min(frame.right - frame.left, work.right - work.left);
  const LONG height = std::min(frame.bottom - frame.top, work.bottom - work.top);
  // On a work area 1920 wide that starts at 0, a window 800 wide goes to 560. The work area's own
  // left and top are added because they are not 0 on every monitor.
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormIconesWindow::SetLeastSize(MINMAXINFO& limits) const {
  const SIZE least = OuterSize(
      {Scale(layout::kMinimumClientWidth, dpi_), Scale(layout::kMinimumClientHeight, dpi_)},
      kWindowStyle, kWindowExStyle, dpi_);
  // On a screen too small for it, the window may still fill the work area.
  const RECT work = WorkArea();
  limits.ptMinTrackSize.x = std::min(least.cx, work.right - work.left);
  limits.ptMinTrackSize.y = std::min(least.cy, work.bottom - work.top);
}

void FormIconesWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

LRESULT CALLBACK FormIconesWindow::WindowProc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  // lpCreateParams is the object Create passed as the last argument. Windows sends
  // WM_GETMINMAXINFO even earlier; such messages find no object yet and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormIconesWindow*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormIconesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wparam, lparam);
  // This is the window's last message, and its children are already destroyed. The object may
  // outlive the window, so both sides drop their link before the default handling.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->controls_.Forget();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT FormIconesWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_SIZE:
      controls_.LayOut();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lparam));
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<HWND>(wparam), lparam);
      return 0;
    case WM_ACTIVATE:
      // DefWindowProcW is not called, as it would give the focus to the window itself instead of
      // the control OnActivate chooses.
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_GETMINMAXINFO:
      // Before the controls exist dpi_ is not yet the window's own, and a least size worked out
      // from it could be wrong.
      if (!controls_.Empty())
        SetLeastSize(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_SETCURSOR:
      // A control's default handling offers WM_SETCURSOR to its parent first, so this sets the
      // pointer over the controls too. TRUE keeps them from putting their own back.
      if (SetLongWorkPointer(lparam))
        return TRUE;
      return DefWindowProcW(window_, message, wparam, lparam);
    case WM_TIMER:
      if (wparam == HintDisplay::kLeaveTimer)
        hints_.CheckMouseLeft();
      return 0;
    case WM_DPICHANGED: {
      // The DPI comes before the size: SetWindowPos sends WM_SIZE, and LayOut would otherwise
      // scale the panel and the status bar by the old DPI.
      ApplyDpi(HIWORD(wparam));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      if (command_running_) {
        // Sent to the window while a command looks at its queue, or while one of its boxes is
        // open: the command stops after its current entry and the window closes then.
        form_.EscapePressed();
        close_after_command_ = true;
        return 0;
      }
      // Closing asks nothing and saves nothing; a running walk sees closing_ and stops.
      closing_ = true;
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Set here as well, for a window destroyed without WM_CLOSE, as the destructor does.
      closing_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

// The order matters: the DPI first, then the controls made at it, then the list view, hints and
// reader names, which need their handles. The closing ApplyDpi sets the pictures, sizes the labels
// and lays everything out in the final client area.
void FormIconesWindow::CreateControls() {
  dpi_ = WindowDpi(window_);
  controls_.Create(instance_, window_, dpi_);
  list_view_.Attach(controls_.Handle(kListView1),
                    Scale(layout::PlaceOf(layout::Control::kListView1).rect.width, dpi_));
  AddHints();
  NameControlsForReaders();

  // The client area as designed, at the window's DPI.
  const SIZE outer =
      OuterSize({Scale(layout::kClientWidth, dpi_), Scale(layout::kClientHeight, dpi_)},
                kWindowStyle, kWindowExStyle, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyDpi(dpi_);
}

void FormIconesWindow::AddHints() {
  hints_.Create(instance_, window_, controls_.Handle(kStatusBar1));
  for (const ControlRow& row : Controls()) {
    if (!row.hint.empty())
      hints_.Add(controls_.Handle(row.id), platform::Wide(row.hint));
  }
  // The list's header is part of the list: same hint.
  hints_.Add(ListView_GetHeader(list_view_.Handle()), platform::Wide(Control(kListView1).hint));
}

void FormIconesWindow::NameControlsForReaders() {
  using core::texts::kSelectButtonHint;
  for (const ControlRow& row : Controls()) {
    ReaderNaming naming{ReaderRole::kLabel, {}, {}, {}};
    switch (row.kind) {
      case Kind::kPanel:
        continue;  // it only holds the others
      case Kind::kButton:
        // "..." says nothing read out loud: its hint is its name.
        naming = {ReaderRole::kButton,
                  row.id == kBitBtnSelect ? platform::Wide(kSelectButtonHint) : std::wstring(),
                  {},
                  {}};
        break;
      case Kind::kAutoSizeLabel:
        naming = {
            ReaderRole::kLabel,
            {},
            row.id == kLabelFile ? platform::Wide(core::texts::kNoSourceFileName) : std::wstring(),
            {}};
        break;
      case Kind::kEdit:
        naming = {ReaderRole::kEdit, platform::Wide(core::texts::kFilterLabel), {}, {}};
        break;
      case Kind::kListView:
        naming = {ReaderRole::kList, platform::Wide(core::texts::kListName), {}, {}};
        break;
      case Kind::kStatusBar:
        // The part names follow the order of the status bar's parts: hint 0, count 1, progress 2
        // (kProgressPart).
        naming = {ReaderRole::kStatusBar,
                  {},
                  {},
                  {platform::Wide(core::texts::kHintPartName),
                   platform::Wide(core::texts::kCountPartName),
                   platform::Wide(core::texts::kProgressPartName)}};
        break;
    }
    NameForReaders(controls_.Handle(row.id), std::move(naming));
  }
}

void FormIconesWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  pictures_.Apply(instance_, dpi_, controls_, list_view_);
  controls_.ApplyDpi(dpi_);
  hints_.Reposition();
  // FormControls::ApplyDpi passes over the aligned controls, and no WM_SIZE comes when the window
  // keeps its size, so they are laid out here.
  controls_.LayOut();
}

template <typename Handler>
void FormIconesWindow::RunHandler(Handler handler) {
  last_pump_ = 0;  // a walk started by this handler lets events in at its first folder
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(error.what());
  } catch (...) {
    ShowError(std::string(core::texts::kUnexpectedError));
  }
}

template <typename Handler>
void FormIconesWindow::RunCommand(Handler handler) {
  command_running_ = true;
  RunHandler(handler);
  // Cleared before WM_CLOSE is sent, or HandleMessage would put the close off once more.
  // RunHandler catches what the handler throws, so a failed command gets here too.
  command_running_ = false;
  if (close_after_command_) {
    close_after_command_ = false;
    // The window is destroyed by the time SendMessageW returns and window_ is null, so nothing may
    // use it afterwards.
    SendMessageW(window_, WM_CLOSE, 0, 0);
  }
}

void FormIconesWindow::OnCommand(int id, int code) {
  // BN_CLICKED is 0, which is also the code that comes with IDOK and IDCANCEL from the keyboard,
  // so these pass. Notifications such as the filter's text changes stop here.
  if (code != BN_CLICKED)
    return;
  // Enter in the filter runs Chercher, as users expect of a search field; elsewhere it and
  // Échap start nothing.
  if (id == IDOK && GetFocus() == ControlHandle(kEditFiltre)) {
    // Enter does not go through the button, so the button's state is checked here; otherwise a
    // search could start while it is switched off.
    if (IsWindowEnabled(ControlHandle(kBitBtnSearch)))
      RunHandler([this] { form_.SearchExecute(); });
    return;
  }
  // The cases are ControlId values, hence the first identifier is taken off.
  switch (id - kFirstIdentifier) {
    case kBitBtnSelect:
      RunHandler([this] { form_.SelectFileExecute(); });
      break;
    case kBitBtnSearch:
      RunHandler([this] { form_.SearchExecute(); });
      break;
    case kBitBtnCopy:
      // Copy, Delete and Replace go through RunCommand so that a close waits for them. A search
      // does not: the window is destroyed at once and the walk stops on closing_.
      RunCommand([this] { form_.CopyFilesExecute(); });
      break;
    case kBitBtnDelete:
      RunCommand([this] { form_.DeleteFilesExecute(); });
      break;
    case kBitBtnReplace:
      RunCommand([this] { form_.ReplaceFilesExecute(); });
      break;
    default:
      break;  // IDOK and IDCANCEL from Enter and Échap: no default or cancel button
  }
}

LRESULT FormIconesWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(IdentifierOf(kListView1)))
    return 0;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      // The list reads the answer from the structure it sent, which is why the const is cast away.
      list_view_.FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
      return 0;
    case NM_DBLCLK:
      RunHandler([this] { form_.ListView1DblClick(); });
      return 0;
    case LVN_COLUMNCLICK:
      RunHandler([this] { form_.ListView1ColumnClick(); });
      return 0;
    case LVN_KEYDOWN:
      OnListKey(reinterpret_cast<const NMLVKEYDOWN*>(&header)->wVKey);
      return 0;
    default:
      return 0;
  }
}

// The list's only shortcuts: Space toggles the selected entries, Ctrl+A selects them all.
void FormIconesWindow::OnListKey(WORD key) {
  // The high bit tells that the key is down. AltGr counts as Ctrl and Alt together, so AltGr+A
  // does not select the list.
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (key == VK_SPACE && !control && !alt)
    RunHandler([this] { form_.ToggleSelectedEntries(); });
  else if (key == 'A' && control && !alt)
    list_view_.SelectAll();
}

void FormIconesWindow::OnContextMenu(HWND clicked, LPARAM where) {
  const HWND list = list_view_.Handle();
  // The header is a window of its own and is named as the one clicked when the pointer is over it.
  if (clicked != list && clicked != ListView_GetHeader(list))
    return;
  // The menu key and Shift+F10 give no place: the menu opens at the focused row.
  POINT place{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1)
    place = list_view_.KeyboardMenuPlace();
  const std::vector<std::wstring> items = {platform::Wide(core::texts::kMenuChooseRoot),
                                           platform::Wide(core::texts::kMenuToggleSelection),
                                           platform::Wide(core::texts::kMenuCopyPaths)};
  const std::optional<std::size_t> chosen = dialogs_.ChooseFromMenu(window_, place, items);
  if (!chosen)
    return;
  // The numbers are positions in items: a change of order there needs the same change here.
  switch (*chosen) {
    case 0:
      RunHandler([this] { form_.ListView1ColumnClick(); });
      break;
    case 1:
      RunHandler([this] { form_.ToggleSelectedEntries(); });
      break;
    case 2:
      RunHandler([this] { form_.CopySelectedPaths(); });
      break;
    default:
      break;
  }
}

void FormIconesWindow::OnActivate(bool active) {
  if (!active) {
    // The control still has the focus when this message comes, so it can be remembered.
    focus_when_deactivated_ = GetFocus();
    return;
  }
  HWND focus = focus_when_deactivated_;
  // The remembered control may have been destroyed or switched off meanwhile. The window is not a
  // child of itself, so a focus left on it during a command also leads to the first control that
  // can take it.
  if (focus == nullptr || !IsWindow(focus) || !IsWindowEnabled(focus) || !IsChild(window_, focus)) {
    focus = GetNextDlgTabItem(window_, nullptr, FALSE);  // the first in tab order: the list
  }
  // During a command every control is off: the window keeps the keys itself, for Échap.
  if (focus == nullptr || !IsWindowEnabled(focus))
    focus = window_;
  SetFocus(focus);
}

void FormIconesWindow::Dispatch(MSG& message) {
  // Both hint steps come before IsDialogMessageW, which dispatches the messages it handles itself.
  // After it returns true the message must not be dispatched again.
  hints_.Track(message);
  if (message.message == WM_MOUSEMOVE && message.hwnd == list_view_.Handle()) {
    // A row too long for the column shows its whole path in the list's tooltip.
    const POINT where{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    hints_.ShowInTooltip(message.hwnd, list_view_.CutRowTextAt(where).value_or(std::wstring()));
  }
  if (window_ != nullptr && IsDialogMessageW(window_, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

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
    // Both must agree: a button the program wants on goes off while a work that excludes it runs,
    // and comes back by itself when long_work_ returns to kNone, without the program asking again.
    const bool enabled = wanted_enabled_[row.id] && CanActDuring(row.id, long_work_);
    if (enabled == (IsWindowEnabled(control) != FALSE))
      continue;
    const HWND focus = GetFocus();
    // IsChild covers a focus on a window inside the control. Once the focus is on the window no
    // other control matches, so only the one that really had it is remembered.
    if (!enabled && focus != nullptr && (focus == control || IsChild(control, focus))) {
      focus_to_restore_ = control;
      SetFocus(window_);
    }
    EnableWindow(control, enabled ? TRUE : FALSE);
    if (enabled && focus_to_restore_ == control) {
      focus_to_restore_ = nullptr;
      // The focus comes back only if nothing else took it meanwhile. When the window is not active
      // SetFocus would bring it forward, so OnActivate finds a control later instead.
      if ((focus == nullptr || focus == window_) && GetActiveWindow() == window_)
        SetFocus(control);
    }
  }
}

void FormIconesWindow::ShowLongWork(LongWork work) {
  if (work == long_work_)
    return;
  // Stored even when the window is gone, and before the calls below, which read it.
  long_work_ = work;
  if (window_ == nullptr)
    return;  // closed during the work
  ApplyAvailability();
  controls_.SetProgressText(platform::Wide(ProgressPartText(progress_text_, long_work_)));
  RefreshPointer();
}

bool FormIconesWindow::SetLongWorkPointer(LPARAM hit) const {
  // Only the client area changes its pointer; the borders keep their resizing arrows.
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
  // Windows sends WM_SETCURSOR when the mouse moves, so a still pointer would keep its old shape.
  // The two messages of a move are sent by hand: the hit test in screen coordinates, then its
  // result in the low word, where SetLongWorkPointer looks for it.
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(where.x, where.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

}  // namespace oxl::ui::win32
