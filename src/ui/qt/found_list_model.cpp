/*
 * Answers Qt's queries straight from the found list and turns that list's notices into Qt's model
 * signals, which attached views follow. The model registers itself as the list's observer for its
 * whole life, so the list must outlive it. The search root is separate from the entries: changing
 * it refreshes the header alone.
 */
#include "ui/qt/found_list_model.h"

#include "core/texts.h"
#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

FoundListModel::FoundListModel(search::FoundList& found, const ImageList& images, QObject* parent)
    : QAbstractListModel(parent), found_(found), images_(images) {
  found_.SetObserver(this);
}

FoundListModel::~FoundListModel() {
  found_.SetObserver(nullptr);
}

void FoundListModel::SetSearchRoot(const std::string& root) {
  search_root_ = root;
  emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int FoundListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is an entry; giving the full count there would repeat the whole list under each
  // row.
  return parent.isValid() ? 0 : static_cast<int>(found_.Count());
}

QVariant FoundListModel::data(const QModelIndex& index, int role) const {
  // With 3 entries, row 2 is answered and row 3 gets an empty value instead of reaching the list.
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= found_.Count())
    return QVariant();
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(found_.Path(row));  // made for the row drawn, never kept
    case Qt::DecorationRole:
      return images_.At(found_.ImageIndex(row));
    case Qt::AccessibleDescriptionRole:
      // The picture says « off » to the eye; a screen reader says it in words. An active entry
      // has nothing to add to its path.
      return found_.Active(row) ? QString() : ToQt(core::texts::kInactiveEntryDescription);
    default:
      return QVariant();
  }
}

QVariant FoundListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section != 0 || orientation != Qt::Horizontal)
    return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(search_root_);
    case Qt::DecorationRole:
      return images_.At(search::kFolderImage);
    default:
      return QVariant();
  }
}

Qt::ItemFlags FoundListModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void FoundListModel::FoundListAboutToReset() {
  beginResetModel();
}

void FoundListModel::FoundListReset() {
  endResetModel();
}

void FoundListModel::FoundEntryChanged(std::size_t index) {
  const QModelIndex changed = this->index(static_cast<int>(index));
  // The description role makes FoundListView announce the row to a screen reader; without it the
  // change would go unspoken.
  emit dataChanged(changed, changed, {Qt::DecorationRole, Qt::AccessibleDescriptionRole});
}

}  // namespace oxl::ui::qt
