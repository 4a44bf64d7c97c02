#include "ui/qt/french_file_details.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

#include "core/texts.h"
#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

namespace {

// The columns of Qt's file model: name, size, type, date of last change.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The kind of an entry as the Windows file dialog names the kinds it has no name for: Qt's
// names come from the MIME database in English, whatever the locale.
QString FrenchKind(const QFileSystemModel& files, const QModelIndex& entry) {
  if (files.isDir(entry))
    return ToQt(core::texts::kFolderKind);
  return ToQt(core::texts::FileKind(files.fileInfo(entry).suffix().toUpper().toStdString()));
}

// Between the dialog's views and its file model: writes again, in French, the two details the
// model writes in the system's locale, from the same file information.
class FrenchFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr ||
        (index.column() != kSizeColumn && index.column() != kTypeColumn &&
         index.column() != kDateColumn))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == kTypeColumn)
      return FrenchKind(*files, file);
    if (index.column() == kSizeColumn)  // a folder has no size: the model leaves it blank
      return files->isDir(file) ? QIdentityProxyModel::data(index, role)
                                : QVariant(french_.formattedDataSize(files->size(file)));
    return french_.toString(files->lastModified(file), QLocale::ShortFormat);
  }

 private:
  const QLocale french_{QLocale::French, QLocale::France};
};

}  // namespace

void ShowDetailsInFrench(QFileDialog& dialog) {
  dialog.setLocale(QLocale(QLocale::French, QLocale::France));
  dialog.setProxyModel(new FrenchFileDetails(&dialog));
}

}  // namespace oxl::ui::qt
