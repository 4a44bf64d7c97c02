// Which drawing of the pictures a window gets for the size its scale asks for.
#include "ui/picture_sizes.h"

#include <gtest/gtest.h>

namespace oxl::ui {
namespace {

TEST(PictureSizesTest, EachWindowScaleGetsTheDrawingThatFitsWithTheFewestRepeats) {
  struct Case {
    int wanted;  // 16 pixels at the window's scale
    PictureChoice chosen;
  };
  const Case cases[] = {
      {12, {16, 1}},   // below 96 dpi: the designed size
      {16, {16, 1}},   // 100 %
      {20, {20, 1}},   // 125 %
      {24, {24, 1}},   // 150 %
      {28, {28, 1}},   // 175 %
      {32, {32, 1}},   // 200 %, drawn for it rather than 16 doubled
      {36, {32, 1}},   // 225 %: no drawing of 36, the next smaller one
      {40, {40, 1}},   // 250 %
      {47, {40, 1}},   // between two drawings: the smaller one
      {48, {48, 1}},   // 300 %
      {56, {48, 1}},   // 350 %: a drawing of 48 rather than 28 doubled
      {64, {64, 1}},   // 400 %
      {72, {64, 1}},   // 450 %: rather than 32 doubled, as large
      {80, {40, 2}},   // 500 %
      {100, {48, 2}},  // rather than 20 taken five times
      {128, {64, 2}},  // 800 %
      {200, {64, 3}},  // rather than 48 taken four times, as large
  };
  for (const Case& c : cases) {
    const PictureChoice chosen = ChoosePicture(c.wanted);
    EXPECT_EQ(chosen.drawn_size, c.chosen.drawn_size) << c.wanted;
    EXPECT_EQ(chosen.factor, c.chosen.factor) << c.wanted;
    EXPECT_LE(chosen.Size(), std::max(c.wanted, kDesignedPictureSize)) << c.wanted;
  }
}

}  // namespace
}  // namespace oxl::ui
