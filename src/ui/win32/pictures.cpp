#include "ui/win32/pictures.h"

#include "search/image_index.h"
#include "ui/win32/resource_ids.h"

namespace oxl::ui::win32 {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// `source` with every pixel repeated `scale` times across and down. Nearest-neighbour
// stretching keeps the magenta of the background exact, so the mask still finds it.
HBITMAP Enlarge(HBITMAP source, int scale) {
  BITMAP size{};
  GetObjectW(source, sizeof size, &size);
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP enlarged = CreateCompatibleBitmap(screen, size.bmWidth * scale, size.bmHeight * scale);
  const HGDIOBJ from_before = SelectObject(from, source);
  const HGDIOBJ to_before = SelectObject(to, enlarged);
  SetStretchBltMode(to, COLORONCOLOR);
  StretchBlt(to, 0, 0, size.bmWidth * scale, size.bmHeight * scale, from, 0, 0, size.bmWidth,
             size.bmHeight, SRCCOPY);
  SelectObject(to, to_before);
  SelectObject(from, from_before);
  DeleteDC(to);
  DeleteDC(from);
  ReleaseDC(nullptr, screen);
  return enlarged;
}

// Adds the pictures of one picture's bitmap at the chosen size. Each bitmap is loaded afresh,
// because adding it with a mask colour paints the masked pixels of the source black.
void AddMaskedBitmap(HIMAGELIST images, HINSTANCE instance, int picture, PictureChoice pictures) {
  // The bitmap of a picture at a size is the picture's identifier plus the size.
  const int resource = picture + pictures.drawn_size;
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr)
    return;
  if (pictures.factor > 1) {
    HBITMAP enlarged = Enlarge(bitmap, pictures.factor);
    DeleteObject(bitmap);
    bitmap = enlarged;
  }
  ImageList_AddMasked(images, bitmap, kTransparent);
  DeleteObject(bitmap);
}

HIMAGELIST CreateMaskedImageList(int initial, PictureChoice pictures) {
  return ImageList_Create(pictures.Size(), pictures.Size(), ILC_COLOR24 | ILC_MASK, initial, 0);
}

}  // namespace

PictureChoice PicturesFor(UINT dpi) {
  return ChoosePicture(MulDiv(kDesignedPictureSize, static_cast<int>(dpi), 96));
}

HIMAGELIST CreateImageList1(HINSTANCE instance, PictureChoice pictures) {
  HIMAGELIST images = CreateMaskedImageList(search::kImageCount, pictures);
  AddMaskedBitmap(images, instance, IDB_IMAGE_LIST, pictures);
  return images;
}

HIMAGELIST CreateGlyphImageList(HINSTANCE instance, int glyph, int glyph_disabled,
                                PictureChoice pictures) {
  // A button with an image list of six takes one picture per state, in this order: normal,
  // hot, pressed, disabled, defaulted, stylus hot.
  constexpr int kStates = 6;
  constexpr int kDisabledState = 3;
  HIMAGELIST images = CreateMaskedImageList(kStates, pictures);
  for (int state = 0; state < kStates; ++state)
    AddMaskedBitmap(images, instance, state == kDisabledState ? glyph_disabled : glyph, pictures);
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
