#include "ui/qt/image_list.h"

#include <QString>

#include "ui/picture_sizes.h"

// Resources of a static library are registered by hand, once, outside any namespace.
static void RegisterProgramResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(pictures);
    return true;
  }();
  (void)registered;
}

namespace oxl::ui::qt {

namespace {

constexpr const char* kImageNames[search::kImageCount] = {
    "00-inactive", "01-folder", "02-search", "03-file", "04-copy", "05-delete", "06-replace",
};

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace

ImageList::ImageList() {
  RegisterProgramResources();
  // Every drawing of each picture: Qt paints the one made for the size a widget shows it at on
  // its screen (its size times the screen's device pixel ratio), so a window at 150 % shows the
  // 24 pixel drawing rather than the 16 pixel one stretched.
  for (int i = 0; i < search::kImageCount; ++i) {
    for (const int size : kPictureSizes)
      images_[i].addFile(
          QStringLiteral(":/images/%1-%2.png").arg(QString::fromLatin1(kImageNames[i])).arg(size),
          QSize(size, size));
  }
  for (int size : kIconSizes)
    program_icon_.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
}

const QIcon& ImageList::At(int index) const {
  if (index < 0 || index >= search::kImageCount)
    return none_;
  return images_[index];
}

}  // namespace oxl::ui::qt
