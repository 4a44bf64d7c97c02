#include "ui/qt/image_list.h"

#include <QString>

// Resources of a static library are registered by hand, once, outside any namespace.
static void RegisterProgramResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)registered;
}

namespace oxl::ui::qt {

namespace {

constexpr const char* kImageFiles[search::kImageCount] = {
    "00-inactive.png", "01-folder.png", "02-search.png",  "03-file.png",
    "04-copy.png",     "05-delete.png", "06-replace.png",
};

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace

ImageList::ImageList() {
  RegisterProgramResources();
  for (int i = 0; i < search::kImageCount; ++i)
    images_[i] = QIcon(QStringLiteral(":/images/") + QString::fromLatin1(kImageFiles[i]));
  for (int size : kIconSizes)
    program_icon_.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
}

const QIcon& ImageList::At(int index) const {
  if (index < 0 || index >= search::kImageCount)
    return none_;
  return images_[index];
}

}  // namespace oxl::ui::qt
