// The form's geometry as it was designed at 96 dpi, read by both windows: every control's place
// and size relative to its parent's client area, its parent, how it follows a resize, and whether
// the keyboard stops on it. The controls come in tab order: a window creates them in this order,
// which gives the tab order among the controls of one parent.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace oxl::ui::layout {

// The names are the form's. The numbers only count the controls, for tables indexed by them;
// the order of creation and of tabbing is that of Places().
enum Control : int {
  kPanel1,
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

struct Rect {
  int x, y, width, height;
};

struct Place {
  Control control;
  std::string_view name;          // the control's name in the form
  std::optional<Control> parent;  // none: the window itself
  Align align;
  // A label sized to its text keeps its place and its least height; its width is the least
  // one, 0 for none.
  Rect rect;
  bool tab_stop;
};

inline constexpr int kDesignDpi = 96;
inline constexpr int kClientWidth = 609;
inline constexpr int kClientHeight = 339;
inline constexpr int kWindowLeft = 269;
inline constexpr int kWindowTop = 110;
inline constexpr int kFontPoints = 8;
// The least client area: the panel's controls whole (BitBtnReplace ends at 601, and the form
// leaves its margin after it), the status bar, and the list's header with a few rows.
inline constexpr int kMinimumClientWidth = 609;
inline constexpr int kMinimumClientHeight = 57 + 19 + 72;
// Status bar panel 0 (hints) is this wide; panel 1 (counts) takes the rest, and at least this.
inline constexpr int kHintPanelWidth = 300;
inline constexpr int kCountPanelWidth = 100;

namespace detail {

inline constexpr std::optional<Control> kWindow = std::nullopt;

// clang-format off
inline constexpr Place kPlaces[] = {
  // control       name             parent   align           x    y    w    h   tab stop
  {kListView1,     "ListView1",     kWindow, Align::kClient, {0,  57, 609, 263}, true},
  {kPanel1,        "Panel1",        kWindow, Align::kTop,    {0,   0, 609,  57}, false},
  {kBitBtnSelect,  "BitBtnSelect",  kPanel1, Align::kNone,   {2,   0,  41,  25}, true},
  {kLabelFile,     "LabelFile",     kPanel1, Align::kNone,   {48,  8,   0,  13}, false},
  {kLabel1,        "Label1",        kPanel1, Align::kNone,   {2,  40,  88,  13}, false},
  {kEditFiltre,    "EditFiltre",    kPanel1, Align::kNone,   {96, 32, 153,  21}, true},
  {kBitBtnSearch,  "BitBtnSearch",  kPanel1, Align::kNone,   {256, 28, 75,  25}, true},
  {kBitBtnCopy,    "BitBtnCopy",    kPanel1, Align::kNone,   {352, 28, 73,  25}, true},
  {kBitBtnDelete,  "BitBtnDelete",  kPanel1, Align::kNone,   {432, 28, 81,  25}, true},
  {kBitBtnReplace, "BitBtnReplace", kPanel1, Align::kNone,   {520, 28, 81,  25}, true},
  {kStatusBar1,    "StatusBar1",    kWindow, Align::kBottom, {0, 320, 609,  19}, false},
};
// clang-format on

}  // namespace detail

// Every control, in tab order.
constexpr std::span<const Place> Places() {
  return detail::kPlaces;
}

constexpr const Place& PlaceOf(Control control) {
  for (const Place& place : detail::kPlaces) {
    if (place.control == control)
      return place;
  }
  return detail::kPlaces[0];
}

}  // namespace oxl::ui::layout
