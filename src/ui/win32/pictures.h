// The pictures of the program's resources as image lists: ImageList1 (found entries and the
// list header) and one list per button glyph, at the size the window's DPI asks for.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/picture_sizes.h"

namespace oxl::ui::win32 {

// The pictures for a window at `dpi`: the 16 pixels of 96 dpi scaled to it, from the drawing
// made for that size.
PictureChoice PicturesFor(UINT dpi);

// The seven square pictures, index = image index; magenta is transparent.
HIMAGELIST CreateImageList1(HINSTANCE instance, PictureChoice pictures);

// A button's glyph for every state a button draws: the greyed form for the disabled state, the
// normal form for all others.
HIMAGELIST CreateGlyphImageList(HINSTANCE instance, int glyph, int glyph_disabled,
                                PictureChoice pictures);

// Shows the glyph left of the button's caption.
void AttachGlyph(HWND button, HIMAGELIST glyphs);

}  // namespace oxl::ui::win32
