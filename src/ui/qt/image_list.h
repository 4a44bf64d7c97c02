// ImageList1: the seven pictures of the list and the actions, by image index, each at every size
// it is drawn at (ui/picture_sizes.h), and the program icon. They are embedded in the program
// (res/generated/pictures.qrc).
#pragma once

#include <QIcon>
#include <array>

#include "search/image_index.h"

namespace oxl::ui::qt {

class ImageList {
 public:
  ImageList();

  // The picture of image index `index`; an empty icon for an index that has no picture.
  const QIcon& At(int index) const;
  const QIcon& ProgramIcon() const { return program_icon_; }

 private:
  std::array<QIcon, search::kImageCount> images_;
  QIcon none_;
  QIcon program_icon_;
};

}  // namespace oxl::ui::qt
