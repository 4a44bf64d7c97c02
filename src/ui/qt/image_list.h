// ImageList1: the seven 16 x 16 pictures of the list and the actions, by image index, and the
// program icon. They are embedded in the program (resources.qrc).
#pragma once

#include <QIcon>
#include <array>

namespace oxl::ui::qt {

class ImageList {
 public:
  static constexpr int kCount = 7;
  static constexpr int kSearch = 2;
  static constexpr int kSelectFile = 3;
  static constexpr int kCopy = 4;
  static constexpr int kDelete = 5;
  static constexpr int kReplace = 6;

  ImageList();

  // The picture of image index `index`; an empty icon outside 0 .. 6.
  const QIcon& At(int index) const;
  const QIcon& ProgramIcon() const { return program_icon_; }

 private:
  std::array<QIcon, kCount> images_;
  QIcon none_;
  QIcon program_icon_;
};

}  // namespace oxl::ui::qt
