// What the Win32 window adds to the form's geometry (ui/form_layout.h) for each control: its
// identifier, the kind of window it is, its caption, hint, enabled state and glyphs.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

#include "ui/form_layout.h"

namespace oxl::ui::win32 {

// The window names its controls as the form does: kPanel1, kListView1 and so on.
using ControlId = layout::Control;
using enum layout::Control;

// The identifier a control is created with, which its notifications carry. They start above
// 1 and 2 (IDOK, IDCANCEL), so that Enter and Escape, which the dialog manager turns into those
// commands, start nothing.
inline constexpr int kFirstIdentifier = 100;
constexpr int IdentifierOf(ControlId control) {
  return kFirstIdentifier + static_cast<int>(control);
}

enum class Kind { kPanel, kButton, kAutoSizeLabel, kEdit, kListView, kStatusBar };

// One row of the control table: what the Win32 window adds to a control's place in the form.
struct ControlRow {
  ControlId id;
  Kind kind;
  std::string_view caption;
  std::string_view hint;
  bool enabled;
  int glyph;           // bitmap resource of a button's glyph, 0 for none
  int glyph_disabled;  // its greyed form

  const layout::Place& Place() const { return layout::PlaceOf(id); }
};

// Every control, in the order of layout::Places(): the order of creation and of tabbing.
std::span<const ControlRow> Controls();
const ControlRow& Control(ControlId id);

}  // namespace oxl::ui::win32
