// The main window's controls as they were designed at 96 dpi: names, kinds, places, sizes,
// texts, hints, enabled states and glyphs. The window creates them in this order, which is also
// the tab order among the controls of one parent.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

namespace oxl::ui::win32 {

// Control identifiers. 1 and 2 (IDOK, IDCANCEL) stay unused, so that Enter and Escape, which the
// dialog manager turns into those commands, start nothing.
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

// How a control follows the window's client area when it is resized.
enum class Align {
  kNone,    // keeps its place and size
  kTop,     // keeps its height, spans the width at the top
  kClient,  // takes what the top and bottom controls leave
  kBottom,  // keeps its height, spans the width at the bottom
};

enum class Kind { kPanel, kButton, kAutoSizeLabel, kEdit, kListView, kStatusBar };

struct ControlSpec {
  ControlId id;
  std::string_view name;  // the control's name in the form
  Kind kind;
  ControlId parent;  // 0: the window itself
  Align align;
  // Pixels at 96 dpi, relative to the parent's client area. A label sized to its text keeps
  // only its place and its least height.
  int x, y, width, height;
  std::string_view caption;
  std::string_view hint;
  bool enabled;
  int glyph;           // bitmap resource of a button's glyph, 0 for none
  int glyph_disabled;  // its greyed form
};

constexpr int kDesignDpi = 96;
constexpr int kDesignClientWidth = 609;
constexpr int kDesignClientHeight = 339;
constexpr int kDesignLeft = 269;
constexpr int kDesignTop = 110;
// Status bar panel 0 (hints) is this wide; panel 1 (counts) takes the rest.
constexpr int kDesignHintPanelWidth = 300;
constexpr int kDesignCountPanelWidth = 100;

std::span<const ControlSpec> Controls();
const ControlSpec& Control(ControlId id);

}  // namespace oxl::ui::win32
