#include "ui/win32/pictures.h"

#include "ui/win32/resource_ids.h"

namespace oxl::ui::win32 {

namespace {

constexpr int kImageSize = 16;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Adds the pictures of one bitmap resource. Each bitmap is loaded afresh, because adding it
// with a mask colour paints the masked pixels of the source black.
void AddMaskedBitmap(HIMAGELIST images, HINSTANCE instance, int resource) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr)
    return;
  ImageList_AddMasked(images, bitmap, kTransparent);
  DeleteObject(bitmap);
}

HIMAGELIST CreateMaskedImageList(int initial) {
  return ImageList_Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, initial, 0);
}

}  // namespace

HIMAGELIST CreateImageList1(HINSTANCE instance) {
  HIMAGELIST images = CreateMaskedImageList(7);
  AddMaskedBitmap(images, instance, IDB_IMAGE_LIST);
  return images;
}

HIMAGELIST CreateGlyphImageList(HINSTANCE instance, int glyph, int glyph_disabled) {
  // A button with an image list of six takes one picture per state, in this order: normal,
  // hot, pressed, disabled, defaulted, stylus hot.
  constexpr int kStates = 6;
  constexpr int kDisabledState = 3;
  HIMAGELIST images = CreateMaskedImageList(kStates);
  for (int state = 0; state < kStates; ++state)
    AddMaskedBitmap(images, instance, state == kDisabledState ? glyph_disabled : glyph);
  return images;
}

void AttachGlyph(HWND button, HIMAGELIST glyphs) {
  BUTTON_IMAGELIST settings{};
  settings.himl = glyphs;
  settings.margin = RECT{2, 0, 0, 0};
  settings.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&settings));
}

}  // namespace oxl::ui::win32
