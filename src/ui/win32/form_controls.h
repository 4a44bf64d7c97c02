// The window's controls as the control table and the form's geometry describe them: created in
// tab order, in the form's font at the window's DPI, at their designed places scaled to it, and
// the aligned ones following the window's client area when it is resized or changes DPI.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "ui/form_layout.h"
#include "ui/win32/control_reading.h"
#include "ui/win32/control_table.h"
#include "ui/win32/owned_handles.h"

namespace oxl::ui::win32 {

class FormControls {
 public:
  // The window class of the panels (TPanel); registering it again does nothing.
  static void RegisterPanelClass(HINSTANCE instance);

  // Creates every control in `window`, in the form's font at `dpi`.
  void Create(HINSTANCE instance, HWND window, UINT dpi);
  // Forgets the controls once Windows has destroyed them with their window.
  void Forget();

  HWND Handle(ControlId id) const;
  bool Empty() const { return controls_.empty(); }

  // The font, the places of the controls that keep theirs, the labels' sizes and the status
  // bar's panels at `dpi`, then the aligned controls.
  void ApplyDpi(UINT dpi);
  // The aligned controls after the client area changed its size.
  void LayOut() const;
  // A label as wide as its text in the window's font, at least as high as designed.
  void SizeLabelToText(ControlId label) const;
  // The status bar's progress part, on the right, shown while `text` is not empty. It grows
  // with its text and does not shrink until it goes, so that it does not jitter.
  void SetProgressText(const std::wstring& text);

  // The count panel's text; while the progress shows, the count keeps room for all of it.
  void SetCountText(const std::wstring& text);
  // The hint panel's text. While the progress narrows the panel, a text too long for it is
  // cut after its last word that fits, and ends with « … ».
  void SetHintText(const std::wstring& text);

  // The status bar's parts: the hint, the count, and the progress while it is shown.
  static constexpr int kProgressPart = 2;

 private:
  SIZE TextExtent(HWND control, const std::wstring& text) const;
  void SetStatusParts() const;
  void ShowHintText() const;

  HWND window_ = nullptr;
  std::map<ControlId, HWND> controls_;
  OwnedFont font_;
  UINT dpi_ = layout::kDesignDpi;
  // The progress part's width; 0 while it is not shown.
  int progress_width_ = 0;
  std::wstring progress_text_;
  std::wstring count_text_;
  std::wstring hint_text_;
};

}  // namespace oxl::ui::win32
