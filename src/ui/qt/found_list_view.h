// ListView1: the found list in one column with grid lines, whole-row and multiple selection,
// never sorted nor edited. Its header shows the search root; clicking it chooses another.
#pragma once

#include <QTreeView>
#include <optional>

namespace oxl::ui::qt {

class FoundListView : public QTreeView {
  Q_OBJECT

 public:
  explicit FoundListView(QWidget* parent = nullptr);

  // The selected row nearest the top, if any.
  std::optional<int> FirstSelectedRow() const;

 signals:
  // A double-click anywhere in the list, on an entry or not, after the selection has followed it.
  void listDoubleClicked();
  // A click on the column's header.
  void headerClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace oxl::ui::qt
