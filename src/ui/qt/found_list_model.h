// The core's found list as Qt sees it: one row per entry, read in place (nothing is copied, so a
// million entries appear at once). The single column's header holds the search root.
#pragma once

#include <QAbstractListModel>
#include <string>

#include "search/found_list.h"
#include "ui/qt/image_list.h"

namespace oxl::ui::qt {

class FoundListModel : public QAbstractListModel, private search::FoundListObserver {
  Q_OBJECT

 public:
  FoundListModel(search::FoundList& found, const ImageList& images, QObject* parent = nullptr);
  ~FoundListModel() override;

  // The search root is held here only, as the column's caption, byte for byte.
  const std::string& SearchRoot() const { return search_root_; }
  void SetSearchRoot(const std::string& root);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // The core says "about to" while its entries are still the old ones and "reset" once they
  // are the new ones: the two ends of Qt's reset bracket.
  void FoundListAboutToReset() override;
  void FoundListReset() override;
  void FoundEntryChanged(std::size_t index) override;

  search::FoundList& found_;
  const ImageList& images_;
  std::string search_root_;
};

}  // namespace oxl::ui::qt
