// The sizes at which the list pictures and the button glyphs exist, each drawn from its SVG
// source (res/regenerate.sh writes the same list): 16 pixels at 96 dpi, then one size for each
// usual window scale, so that no window scale has to stretch a smaller drawing by a fraction.
#pragma once

#include <array>

namespace oxl::ui {

inline constexpr int kDesignedPictureSize = 16;
inline constexpr std::array<int, 8> kPictureSizes = {16, 20, 24, 28, 32, 40, 48, 64};

// A drawing of the pictures, repeated `factor` times across and down, pixel for pixel.
struct PictureChoice {
  int drawn_size = kDesignedPictureSize;
  int factor = 1;

  constexpr int Size() const { return drawn_size * factor; }
  friend constexpr bool operator==(const PictureChoice&, const PictureChoice&) = default;
};

// The pictures for a window that wants them `wanted` pixels large: the largest that is no
// larger, from a drawing repeated no more often than it takes the largest drawing to reach
// that size (not at all up to 400 %), and of two as large the one with fewer repeats. A
// picture is never blurred by stretching, never overflows the room its control was laid out
// for, and keeps as much of its drawing's detail as the size allows. A window smaller than 96
// dpi keeps the 16 pixels.
constexpr PictureChoice ChoosePicture(int wanted) {
  const int largest = kPictureSizes.back();
  const int most_repeats = wanted <= largest ? 1 : (wanted + largest - 1) / largest;
  PictureChoice best;
  for (int factor = 1; factor <= most_repeats; ++factor) {
    for (const int size : kPictureSizes) {
      if (size * factor <= wanted && size * factor > best.Size())
        best = PictureChoice{size, factor};
    }
  }
  return best;
}

}  // namespace oxl::ui
