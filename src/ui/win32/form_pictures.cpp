/*
 * Replaces the window's pictures as one set when the DPI asks for another size. The new image
 * lists are built and handed out while locals still hold the old ones, so no control is left
 * drawing from a destroyed list.
 */
#include "ui/win32/form_pictures.h"

#include "ui/win32/pictures.h"

namespace oxl::ui::win32 {

void FormPictures::Apply(HINSTANCE instance, UINT dpi, const FormControls& controls,
                         FoundListView& list) {
  const PictureChoice pictures = PicturesFor(dpi);
  if (pictures == shown_)
    return;
  shown_ = pictures;
  // Released at the end, once the new pictures are shown: the glyphs first, then ImageList1.
  const OwnedImageList old_image_list1 = std::move(image_list1_);
  // Locals are destroyed in reverse order, so declaring this second releases it first.
  const std::vector<OwnedImageList> old_glyphs = std::move(glyphs_);
  glyphs_.clear();

  image_list1_.reset(CreateImageList1(instance, pictures));
  list.SetImages(image_list1_.get());
  for (const ControlRow& row : Controls()) {
    if (row.glyph != 0) {
      glyphs_.emplace_back(CreateGlyphImageList(instance, row.glyph, row.glyph_disabled, pictures));
      AttachGlyph(controls.Handle(row.id), glyphs_.back().get());
    }
  }
}

}  // namespace oxl::ui::win32
