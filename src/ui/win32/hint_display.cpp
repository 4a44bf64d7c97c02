/*
 * Shows the hints of registered controls in two places: a tooltip, and a panel reached through a
 * callback. Create comes first, since the other calls rely on the tooltip and window it sets; Add
 * then fills entries_, which both places read. For the panel, Track turns a mouse move into a
 * screen point, ControlAt finds the control there, HintOf its hint, and Show passes on changes.
 * While a hint is up, Show keeps a timer on the window for CheckMouseLeft. SetEnabled switches
 * both places together.
 */
#include "ui/win32/hint_display.h"

#include <commctrl.h>
#include <windowsx.h>

#include <utility>

#include "ui/win32/tooltip_lines.h"

namespace oxl::ui::win32 {

namespace {

constexpr UINT kLeaveCheckMilliseconds = 250;

RECT RectInParent(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // A RECT is passed as two points, so both corners go from screen to parent coordinates in one
  // call.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

void HintDisplay::Create(HINSTANCE instance, HWND window,
                         std::function<void(const std::wstring&)> show_in_panel) {
  window_ = window;
  show_in_panel_ = std::move(show_in_panel);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
  // Starts inactive to match enabled_, which is false until SetEnabled changes both.
  SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
  FitTipWidthTo(window_);
}

void HintDisplay::Add(HWND control, std::wstring hint) {
  AddTool(control, hint, true);
  // A disabled control gets no mouse messages: the tooltip then sees the mouse over its parent,
  // so the control's place in its parent is a tool as well.
  AddTool(control, hint, false);
  // Copied before `hint` is moved into the entry: at first the tooltip shows the hint itself.
  std::wstring shown = hint;
  entries_.push_back({control, std::move(hint), std::move(shown)});
}

void HintDisplay::ShowPathInTooltip(HWND control, const std::wstring& path) {
  ShowInTooltip(control, path.empty() ? path : InLines(control, path));
}

int HintDisplay::FitTipWidthTo(HWND control) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(control, MONITOR_DEFAULTTONEAREST), &monitor);
  // Half the screen's width, so that the tooltip fits beside the mouse wherever it rests.
  const int max_width = static_cast<int>(monitor.rcWork.right - monitor.rcWork.left) / 2;
  // The width starts at 0, so the first real one is sent; later calls send only a change, such as
  // a control now on another screen. A work area 1920 wide gives 960.
  if (max_width != max_tip_width_) {
    max_tip_width_ = max_width;
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, max_width);  // lines, and wrapping at spaces
  }
  return max_width;
}

std::wstring HintDisplay::InLines(HWND control, const std::wstring& path) {
  const int max_width = FitTipWidthTo(control);
  HDC context = GetDC(tooltip_);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(tooltip_, WM_GETFONT, 0, 0));
  // Measured in the tooltip's own font, so that the breaks match what it draws.
  const HGDIOBJ previous =
      SelectObject(context, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  std::wstring lines = BreakPathIntoLines(context, path, max_width);
  SelectObject(context, previous);
  ReleaseDC(tooltip_, context);
  return lines;
}

void HintDisplay::ShowInTooltip(HWND control, const std::wstring& text) {
  for (Entry& entry : entries_) {
    if (entry.control != control)
      continue;
    const std::wstring& wanted = text.empty() ? entry.hint : text;
    // The same text again must not reach TTM_POP, which would hide a tooltip being read.
    if (wanted == entry.tooltip)
      return;
    entry.tooltip = wanted;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(entry.tooltip.c_str());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_, TTM_POP, 0, 0);  // the new text comes after the usual wait
    return;
  }
}

void HintDisplay::AddTool(HWND control, const std::wstring& hint, bool whole_window) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_SUBCLASS | (whole_window ? TTF_IDISHWND : 0);
  tool.hwnd = GetParent(control);
  tool.uId = whole_window ? reinterpret_cast<UINT_PTR>(control)
                          : static_cast<UINT_PTR>(GetDlgCtrlID(control));
  if (!whole_window)
    tool.rect = RectInParent(control);
  tool.lpszText = const_cast<wchar_t*>(hint.c_str());  // the tooltip keeps a copy
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void HintDisplay::Reposition() {
  for (const Entry& entry : entries_) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(entry.control);
    // Parent and control id must match those AddTool used, or the tool is not found. The
    // whole-window tools need no new rectangle.
    tool.uId = static_cast<UINT_PTR>(GetDlgCtrlID(entry.control));
    tool.rect = RectInParent(entry.control);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void HintDisplay::SetEnabled(bool enabled) {
  enabled_ = enabled;
  SendMessageW(tooltip_, TTM_ACTIVATE, enabled ? TRUE : FALSE, 0);
  if (!enabled)
    Show(L"");
}

void HintDisplay::Track(const MSG& message) {
  if (!enabled_ || message.message != WM_MOUSEMOVE)
    return;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
    return;
  POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  ClientToScreen(message.hwnd, &point);
  // Looked up by position, not by message.hwnd: over a disabled control the move goes to its
  // parent.
  Show(HintOf(ControlAt(point)));
}

void HintDisplay::CheckMouseLeft() {
  POINT cursor;
  GetCursorPos(&cursor);
  // Outside the window no more moves reach Track, so the cursor is polled; another program's
  // window covering this one counts as outside too.
  const HWND under = WindowFromPoint(cursor);
  if (under == nullptr || GetAncestor(under, GA_ROOT) != window_)
    Show(L"");
}

// The view points into entries_, so it must not be kept across an Add.
std::wstring_view HintDisplay::HintOf(HWND control) const {
  for (HWND candidate = control; candidate != nullptr && candidate != window_;
       candidate = GetParent(candidate)) {
    for (const Entry& entry : entries_) {
      if (entry.control == candidate)
        return entry.hint;
    }
  }
  return {};
}

// The innermost control at the point, disabled ones included (WindowFromPoint skips those).
HWND HintDisplay::ControlAt(POINT screen_point) const {
  HWND control = window_;
  for (;;) {
    POINT point = screen_point;
    ScreenToClient(control, &point);
    const HWND child =
        ChildWindowFromPointEx(control, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    // Only direct children are searched, hence the descent. Null means the point is outside
    // `control`, `control` itself that no child is there.
    if (child == nullptr || child == control)
      return control;
    control = child;
  }
}

void HintDisplay::Show(std::wstring_view hint) {
  // Moves within one control stop here, without rewriting the panel or restarting the timer.
  if (hint == shown_)
    return;
  shown_ = hint;
  show_in_panel_(shown_);
  if (shown_.empty())
    KillTimer(window_, kLeaveTimer);
  else
    SetTimer(window_, kLeaveTimer, kLeaveCheckMilliseconds, nullptr);
}

}  // namespace oxl::ui::win32
