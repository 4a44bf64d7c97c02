// The controls' hints: a tooltip while the mouse rests on a control, and the hint of the control
// under the mouse in status panel 0. A control without a hint shows its parent's, as a panel
// shows the hints of its children.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace oxl::ui::win32 {

class HintDisplay {
 public:
  // `window` is the main window; `show_in_panel` shows a hint in status panel 0.
  void Create(HINSTANCE instance, HWND window,
              std::function<void(const std::wstring&)> show_in_panel);

  // Gives `control` its hint. The tooltip shows for disabled controls too.
  void Add(HWND control, std::wstring hint);
  // Shows `path` in the tooltip of `control` in place of its hint, on as many lines as it
  // takes to stay within half the width of the screen `control` is on; its hint again when
  // `path` is empty.
  void ShowPathInTooltip(HWND control, const std::wstring& path);
  // Follows the controls' new places after the window's DPI changed.
  void Reposition();

  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // Looks at every message the program takes from its queue; a mouse move over one of the
  // window's controls shows that control's hint in status panel 0.
  void Track(const MSG& message);
  // Timer tick while a hint is shown: clears panel 0 once the mouse has left the window.
  void CheckMouseLeft();

  // The hint a control shows: its own, else that of its nearest parent that has one.
  std::wstring_view HintOf(HWND control) const;
  HWND Tooltip() const { return tooltip_; }

  static constexpr UINT_PTR kLeaveTimer = 1;

 private:
  struct Entry {
    HWND control;
    std::wstring hint;
    std::wstring tooltip;  // what its tooltip shows now
  };

  void AddTool(HWND control, const std::wstring& hint, bool whole_window);
  void ShowInTooltip(HWND control, const std::wstring& text);
  // Sets the tooltip's widest line to half the width of the screen `control` is on; returns it.
  int FitTipWidthTo(HWND control);
  std::wstring InLines(HWND control, const std::wstring& path);
  void Show(std::wstring_view hint);
  HWND ControlAt(POINT screen_point) const;

  HWND window_ = nullptr;
  std::function<void(const std::wstring&)> show_in_panel_;
  HWND tooltip_ = nullptr;
  std::vector<Entry> entries_;
  std::wstring shown_;
  bool enabled_ = false;
  int max_tip_width_ = 0;
};

}  // namespace oxl::ui::win32
