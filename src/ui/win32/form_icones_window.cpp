/*
 * Creates the main window, routes its messages to the form and the helper classes, and keeps its
 * size and DPI right. WindowProc ties the window handle to its object at WM_NCCREATE and unties it
 * at WM_NCDESTROY; between the two, HandleMessage serves each message. The controls are made
 * inside WM_CREATE, so they exist by the time Create places the window and runs FormCreate. The
 * DPI in dpi_ governs the minimum size, the pictures and the controls, and is changed through
 * ApplyDpi so that they stay in step.
 */
#include "ui/win32/form_icones_window.h"

#include <algorithm>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/dpi.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_class.h"

namespace oxl::ui::win32 {

namespace {

// The window class carries the form's class name.
constexpr wchar_t kWindowClass[] = L"TFormIcones";

// OuterSize has to be given the same styles as CreateWindowExW, or the computed frame would not
// match the real one.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

}  // namespace

FormIconesWindow::FormIconesWindow(HINSTANCE instance, Dialogs& dialogs)
    : instance_(instance), dialogs_(dialogs) {
  // Starts from the table's own states, the same ones FormControls::Create gives the controls.
  for (const ControlRow& row : Controls())
    wanted_enabled_[row.id] = row.enabled;
}

FormIconesWindow::~FormIconesWindow() {
  // A window already closed has set window_ to null in WM_NCDESTROY, so it is not destroyed twice.
  // Otherwise DestroyWindow sends its last messages straight to this object, whose members are
  // still alive here.
  if (window_ != nullptr)
    DestroyWindow(window_);
}

void FormIconesWindow::RegisterClasses(HINSTANCE instance) {
  if (WindowClassRegistered(instance, kWindowClass))
    return;  // the icons are loaded once
  const HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL));
  const auto small_icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_OXL_UTIL),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
  RegisterWindowClass(instance, kWindowClass, WindowProc, icon, small_icon);
  FormControls::RegisterPanelClass(instance);
}

bool FormIconesWindow::Create() {
  RegisterClasses(instance_);
  // The window's DPI can only be asked once it exists, so it is created at the design size and
  // CreateControls corrects that.
  const SIZE design_outer = OuterSize({layout::kClientWidth, layout::kClientHeight}, kWindowStyle,
                                      kWindowExStyle, layout::kDesignDpi);
  CreateWindowExW(kWindowExStyle, kWindowClass, platform::Wide(core::texts::kWindowCaption).c_str(),
                  kWindowStyle, layout::kWindowLeft, layout::kWindowTop, design_outer.cx,
                  design_outer.cy, nullptr, nullptr, instance_, this);
  // WindowProc sets window_ during the call above, and clears it again if a creation that had
  // begun is given up, so it tells success from failure.
  if (window_ == nullptr)
    return false;
  PlaceOnScreen();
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
  // Starting from the work area's own corner keeps this right on a second monitor. A width of 800
  // in a work area from 0 to 1920 puts the left edge at 560.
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
  // The first message to carry the object's pointer, passed as CreateWindowExW's last argument.
  // Windows sends WM_GETMINMAXINFO even before it, which is why a null self goes to the default
  // procedure.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormIconesWindow*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormIconesWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wparam, lparam);
  // The last message a window gets: after it the handle is dead, so the object lets go of it and
  // of the controls.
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
      // Sizes that arrive before the controls exist do nothing, as LayOut returns on an empty
      // table.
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
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_GETMINMAXINFO:
      // Until the controls are created, dpi_ is not yet the window's, so Windows' own limits
      // stand.
      if (!controls_.Empty())
        SetLeastSize(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_SETCURSOR:
      // TRUE tells Windows that the pointer is set; otherwise the default handling would choose it
      // again.
      if (SetLongWorkPointer(lparam))
        return TRUE;
      return DefWindowProcW(window_, message, wparam, lparam);
    case WM_TIMER:
      if (wparam == HintDisplay::kLeaveTimer)
        hints_.CheckMouseLeft();
      return 0;
    case WM_DPICHANGED: {
      // The new DPI comes first, because the resize below sends WM_SIZE and asks for the minimum
      // size, and both have to be worked out with it.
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
      // Set here too, for a window destroyed without WM_CLOSE, as the destructor does.
      closing_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

// The DPI is read first because the controls and the list's width are scaled by it, and the
// controls come before the steps that use their handles.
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
  // The DPI is the one the controls were created with, but this call also loads the pictures, fits
  // the labels to their texts and lays out the aligned controls.
  ApplyDpi(dpi_);
}

void FormIconesWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  pictures_.Apply(instance_, dpi_, controls_, list_view_);
  controls_.ApplyDpi(dpi_);
  hints_.Reposition();
  // Has to follow controls_.ApplyDpi, since LayOut scales the panel's and the status bar's heights
  // by the DPI stored there.
  controls_.LayOut();
}

}  // namespace oxl::ui::win32
