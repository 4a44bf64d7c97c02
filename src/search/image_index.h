// The pictures of ImageList1, by image index. A found entry's image index is both the picture
// shown before its path and its on/off switch (see FoundList::Toggle), so the numbers are those
// of the pictures' order in the program's resources and never change; the windows show the
// commands with the same pictures.
#pragma once

#include <cstdint>

namespace oxl::search {

enum ImageIndex : std::uint8_t {
  kInactiveImage = 0,  // an entry switched off
  kFolderImage = 1,    // a found folder, and the search root in the list's header
  kSearchImage = 2,
  kFileImage = 3,  // a found file, and the choice of the source file
  kCopyImage = 4,
  kDeleteImage = 5,
  kReplaceImage = 6,
};

inline constexpr int kImageCount = 7;

}  // namespace oxl::search
