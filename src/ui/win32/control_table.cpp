#include "ui/win32/control_table.h"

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

constexpr ControlId kWindow = static_cast<ControlId>(0);

// clang-format off
constexpr ControlSpec kControls[] = {
  // id            name             kind                 parent   align          x    y    w    h   caption         hint               enabled glyph                 greyed glyph
  {kListView1,     "ListView1",     Kind::kListView,     kWindow, Align::kClient, 0,  57, 609, 263, "",             kListHint,         true,  0,                    0},
  {kPanel1,        "Panel1",        Kind::kPanel,        kWindow, Align::kTop,    0,   0, 609,  57, "",             "",                true,  0,                    0},
  {kBitBtnSelect,  "BitBtnSelect",  Kind::kButton,       kPanel1, Align::kNone,   2,   0,  41,  25, kSelectCaption, kSelectButtonHint, true,  IDB_GLYPH_SELECT,     IDB_GLYPH_SELECT_DISABLED},
  {kLabelFile,     "LabelFile",     Kind::kAutoSizeLabel,kPanel1, Align::kNone,  48,   8,   0,  13, "",             "",                true,  0,                    0},
  {kLabel1,        "Label1",        Kind::kAutoSizeLabel,     kPanel1, Align::kNone,   2,  40,  88,  13, kFilterLabel,   "",                true,  0,                    0},
  {kEditFiltre,    "EditFiltre",    Kind::kEdit,         kPanel1, Align::kNone,  96,  32, 153,  21, "",             "",                true,  0,                    0},
  {kBitBtnSearch,  "BitBtnSearch",  Kind::kButton,       kPanel1, Align::kNone, 256,  28,  75,  25, kSearchCaption, kSearchHint,       true,  IDB_GLYPH_SEARCH,     IDB_GLYPH_SEARCH_DISABLED},
  {kBitBtnCopy,    "BitBtnCopy",    Kind::kButton,       kPanel1, Align::kNone, 352,  28,  73,  25, kCopyCaption,   kCopyHint,         false, IDB_GLYPH_COPY,       IDB_GLYPH_COPY_DISABLED},
  {kBitBtnDelete,  "BitBtnDelete",  Kind::kButton,       kPanel1, Align::kNone, 432,  28,  81,  25, kDeleteCaption, kDeleteHint,       false, IDB_GLYPH_DELETE,     IDB_GLYPH_DELETE_DISABLED},
  {kBitBtnReplace, "BitBtnReplace", Kind::kButton,       kPanel1, Align::kNone, 520,  28,  81,  25, kReplaceCaption,kReplaceHint,      false, IDB_GLYPH_REPLACE,    IDB_GLYPH_REPLACE_DISABLED},
  {kStatusBar1,    "StatusBar1",    Kind::kStatusBar,    kWindow, Align::kBottom, 0, 320, 609,  19, "",             "",                true,  0,                    0},
};
// clang-format on

}  // namespace

std::span<const ControlSpec> Controls() {
  return kControls;
}

const ControlSpec& Control(ControlId id) {
  for (const ControlSpec& place : kControls) {
    if (place.id == id)
      return place;
  }
  return kControls[0];
}

}  // namespace oxl::ui::win32
