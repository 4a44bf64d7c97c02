/*
 * Keeps one constant table of the controls in two orders. The rows are written in the order of the
 * ControlId values, so that a lookup by identifier is a plain index, and a second array is derived
 * from them at compile time in the order of layout::Places(), for walking through the controls.
 * Static assertions stop the build when the table and the form's layout differ in size or a row is
 * out of place.
 */
#include "ui/win32/control_table.h"

#include <array>

#include "core/texts.h"
#include "ui/win32/resource_ids.h"

namespace oxl::ui::win32 {

namespace {

using core::texts::kCopyCaption, core::texts::kCopyHint, core::texts::kDeleteCaption,
    core::texts::kDeleteHint;
using core::texts::kFilterLabel, core::texts::kListHint, core::texts::kReplaceCaption,
    core::texts::kReplaceHint;
using core::texts::kSearchCaption, core::texts::kSearchHint, core::texts::kSelectButtonHint,
    core::texts::kSelectCaption;

// clang-format off
constexpr ControlRow kById[] = {
  // id            kind                  caption          hint               enabled glyph              greyed glyph
  {kPanel1,        Kind::kPanel,         "",              "",                true,  0,                  0},
  {kBitBtnSelect,  Kind::kButton,        kSelectCaption,  kSelectButtonHint, true,  IDB_GLYPH_SELECT,   IDB_GLYPH_SELECT_DISABLED},
  {kLabelFile,     Kind::kAutoSizeLabel, "",              "",                true,  0,                  0},
  {kLabel1,        Kind::kAutoSizeLabel, kFilterLabel,    "",                true,  0,                  0},
  {kEditFiltre,    Kind::kEdit,          "",              "",                true,  0,                  0},
  {kBitBtnSearch,  Kind::kButton,        kSearchCaption,  kSearchHint,       true,  IDB_GLYPH_SEARCH,   IDB_GLYPH_SEARCH_DISABLED},
  {kBitBtnCopy,    Kind::kButton,        kCopyCaption,    kCopyHint,         false, IDB_GLYPH_COPY,     IDB_GLYPH_COPY_DISABLED},
  {kBitBtnDelete,  Kind::kButton,        kDeleteCaption,  kDeleteHint,       false, IDB_GLYPH_DELETE,   IDB_GLYPH_DELETE_DISABLED},
  {kBitBtnReplace, Kind::kButton,        kReplaceCaption, kReplaceHint,      false, IDB_GLYPH_REPLACE,  IDB_GLYPH_REPLACE_DISABLED},
  {kListView1,     Kind::kListView,      "",              kListHint,         true,  0,                  0},
  {kStatusBar1,    Kind::kStatusBar,     "",              "",                true,  0,                  0},
};
// clang-format on

constexpr std::size_t kCount = std::size(kById);
// A control added to the layout needs a row here too, or the build stops.
static_assert(kCount == layout::Places().size());

// Checks that row i describes the control of value i, which both InTabOrder and Control rely on
// when they index kById. Swapping two rows would otherwise give one control the caption and glyphs
// of another.
constexpr bool InTheOrderOfTheirNames() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kById[i].id != static_cast<ControlId>(i))
      return false;
  }
  return true;
}
static_assert(InTheOrderOfTheirNames());

// Takes the control at each place of the layout and copies its row. If the first place held
// kListView1, whose value is 9, row 9 of kById would become row 0 here.
constexpr std::array<ControlRow, kCount> InTabOrder() {
  std::array<ControlRow, kCount> ordered{};
  for (std::size_t i = 0; i < kCount; ++i)
    ordered[i] = kById[layout::Places()[i].control];
  return ordered;
}

constexpr std::array<ControlRow, kCount> kControls = InTabOrder();

}  // namespace

std::span<const ControlRow> Controls() {
  return kControls;
}

// An identifier outside the table gives the row of kPanel1 rather than reading past the end; a
// negative value becomes a huge index and ends there too.
const ControlRow& Control(ControlId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < kCount ? kById[index] : kById[0];
}

}  // namespace oxl::ui::win32
