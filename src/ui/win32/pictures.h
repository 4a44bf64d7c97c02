// The pictures of the program's resources as image lists: ImageList1 (found entries and the
// list header) and one list per button glyph.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace oxl::ui::win32 {

// How many screen pixels each picture pixel takes at `dpi`: the pictures are drawn for 96 dpi
// and grow by whole steps only, pixel for pixel, so that they stay sharp.
int PictureScale(UINT dpi);

// The seven 16x16 pictures, index = image index, `scale` times as large; magenta is
// transparent.
HIMAGELIST CreateImageList1(HINSTANCE instance, int scale);

// A button's glyph for every state a button draws: the greyed form for the disabled state, the
// normal form for all others.
HIMAGELIST CreateGlyphImageList(HINSTANCE instance, int glyph, int glyph_disabled, int scale);

// Shows the glyph left of the button's caption.
void AttachGlyph(HWND button, HIMAGELIST glyphs);

}  // namespace oxl::ui::win32
