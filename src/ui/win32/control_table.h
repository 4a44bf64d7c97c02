// What the Win32 window adds to the form's geometry (ui/form_layout.h) for each control: its
// identifier, the kind of window it is, its caption, hint, enabled state and glyphs.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "ui/form_layout.h"

namespace oxl::ui::win32 {

// Control identifiers, in the order of layout::Control. 1 and 2 (IDOK, IDCANCEL) stay unused,
// so that Enter and Escape, which the dialog manager turns into those commands, start nothing.
enum ControlId : int {
  kPanel1 = 100,
  kBitBtnSelect,
  kLabelFile,
  kLabel1,
  kEditFiltre,
  kBitBtnSearch,
  kBitBtnCopy,
  kBitBtnDelete,
  kBitBtnReplace,
  kListView1,
  kStatusBar1,
};

constexpr ControlId IdOf(layout::Control control) {
  return static_cast<ControlId>(kPanel1 + static_cast<int>(control));
}
static_assert(IdOf(layout::Control::kStatusBar1) == kStatusBar1);

enum class Kind { kPanel, kButton, kAutoSizeLabel, kEdit, kListView, kStatusBar };

struct ControlSpec {
  ControlId id;
  Kind kind;
  std::string_view caption;
  std::string_view hint;
  bool enabled;
  int glyph;           // bitmap resource of a button's glyph, 0 for none
  int glyph_disabled;  // its greyed form

  const layout::Place& Place() const {
    return layout::PlaceOf(static_cast<layout::Control>(id - kPanel1));
  }
};

// Every control, in the order of layout::Places(): the order of creation and of tabbing.
std::span<const ControlSpec> Controls();
const ControlSpec& Control(ControlId id);

}  // namespace oxl::ui::win32
