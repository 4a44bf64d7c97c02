// The window's pictures at the DPI of the system it opens on, and every picture the program
// carries at every size it is drawn at.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/picture_sizes.h"
#include "ui/win32/control_table.h"
#include "ui/win32/owned_handles.h"
#include "ui/win32/pictures.h"
#include "window_test_support.h"

namespace oxl::test {
namespace {

using namespace ui::win32;

int IconSize(HIMAGELIST images) {
  int width = 0, height = 0;
  ImageList_GetIconSize(images, &width, &height);
  EXPECT_EQ(width, height);
  return width;
}

using WindowPicturesTest = WindowTest;

// Run a second time with the system's DPI set (tests/CMakeLists.txt: 144, Wine's LogPixels),
// which OXL_TEST_SYSTEM_DPI then names.
TEST_F(WindowPicturesTest, OpensWithItsPicturesDrawnForTheSystemsDpi) {
  if (const char* expected = std::getenv("OXL_TEST_SYSTEM_DPI")) {
    ASSERT_EQ(Dpi(), static_cast<UINT>(std::atoi(expected))) << "the system's DPI was not set";
  }
  // 16 pixels at 96 dpi, as many more as the text grows: 24 at 144 dpi (150 %).
  const int size = MulDiv(16, static_cast<int>(Dpi()), 96);
  const HWND list = Control(kListView1);
  EXPECT_EQ(IconSize(ListView_GetImageList(list, LVSIL_SMALL)), size);
  EXPECT_EQ(IconSize(Header_GetImageList(ListView_GetHeader(list))), size);
  for (ControlId id : {kBitBtnSelect, kBitBtnSearch, kBitBtnCopy, kBitBtnDelete, kBitBtnReplace}) {
    BUTTON_IMAGELIST glyph{};
    ASSERT_TRUE(SendMessageW(Control(id), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&glyph)));
    EXPECT_EQ(IconSize(glyph.himl), size) << id;
  }
}

// Counts the pixels of image `index` that its mask leaves opaque, as the list draws the mask.
int OpaquePixels(HIMAGELIST images, int index) {
  const int size = IconSize(images);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, size, size);
  const HGDIOBJ before = SelectObject(memory, canvas);
  const RECT all{0, 0, size, size};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(images, index, memory, 0, 0, ILD_MASK);  // black where the picture is
  int opaque = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      opaque += GetPixel(memory, x, y) == RGB(0, 0, 0);
  SelectObject(memory, before);
  DeleteObject(canvas);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return opaque;
}

// A missing or misnamed bitmap would leave a list empty, or show another picture's outline.
TEST(PicturesTest, EveryPictureIsDrawnAtEverySizeWithItsTransparentBackground) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const int size : ui::kPictureSizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    const ui::PictureChoice drawn{size, 1};
    const OwnedImageList images(CreateImageList1(instance, drawn));
    ASSERT_EQ(ImageList_GetImageCount(images.get()), 7);
    EXPECT_EQ(IconSize(images.get()), size);
    for (int index = 0; index < 7; ++index) {
      // Each picture covers part of its square, and about as much of it at every size.
      const double covered = OpaquePixels(images.get(), index) / double(size * size);
      EXPECT_GT(covered, 0.2) << index;
      EXPECT_LT(covered, 0.9) << index;
    }
    for (const ControlRow& row : Controls()) {
      if (row.glyph == 0)
        continue;
      const OwnedImageList glyph(
          CreateGlyphImageList(instance, row.glyph, row.glyph_disabled, drawn));
      ASSERT_EQ(ImageList_GetImageCount(glyph.get()), 6) << row.id;
      EXPECT_EQ(IconSize(glyph.get()), size) << row.id;
      EXPECT_GT(OpaquePixels(glyph.get(), 0), size * size / 5) << row.id;
      // The greyed form carries its relief, so it covers a little more than the glyph.
      EXPECT_GE(OpaquePixels(glyph.get(), 3), OpaquePixels(glyph.get(), 0)) << row.id;
    }
  }
}

TEST(PicturesTest, AScaleBeyondTheLargestDrawingEnlargesOneByWholeSteps) {
  const OwnedImageList images(
      CreateImageList1(GetModuleHandleW(nullptr), ui::PictureChoice{40, 2}));
  ASSERT_EQ(ImageList_GetImageCount(images.get()), 7);
  EXPECT_EQ(IconSize(images.get()), 80);
}

}  // namespace
}  // namespace oxl::test
