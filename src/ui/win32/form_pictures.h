// The pictures the window shows: ImageList1 in the found list and its header, and each button's
// glyph, at the scale of the window's DPI.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/picture_sizes.h"
#include "ui/win32/form_controls.h"
#include "ui/win32/found_list_view.h"
#include "ui/win32/owned_handles.h"

namespace oxl::ui::win32 {

class FormPictures {
 public:
  // Shows the pictures at the size `dpi` asks for; the pictures they replace are released once
  // nothing shows them. Nothing changes while that size stays the same.
  void Apply(HINSTANCE instance, UINT dpi, const FormControls& controls, FoundListView& list);

 private:
  OwnedImageList image_list1_;
  std::vector<OwnedImageList> glyphs_;  // released before ImageList1, as they came after it
  PictureChoice shown_{0, 0};           // of the pictures shown; none before the first
};

}  // namespace oxl::ui::win32
