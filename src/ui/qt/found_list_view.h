// ListView1: the found list in one column with grid lines, whole-row and multiple selection,
// never sorted nor edited. Its header shows the search root; clicking it chooses another.
// Space switches the selected entries; its menu opens by the right button, the menu key or
// Shift+F10. Ctrl+A selects every entry, as any list does; Ctrl+C copies the selected paths.
// A screen reader hears an entry switched off or on as it happens.
#pragma once

#include <QTreeView>
#include <optional>
#include <vector>

namespace oxl::ui::qt {

class FoundListView : public QTreeView {
  Q_OBJECT

 public:
  explicit FoundListView(QWidget* parent = nullptr);

  // The selected row nearest the top, if any.
  std::optional<int> FirstSelectedRow() const;
  // Every selected row, from the top.
  std::vector<int> SelectedRows() const;

 signals:
  // A double-click anywhere in the list, on an entry or not, after the selection has followed it.
  void listDoubleClicked();
  // A click on the column's header.
  void headerClicked();
  // Space: switch the selected entries off or on.
  void toggleRequested();
  // The list's menu is asked for, to be shown at `global_position`.
  void menuRequested(const QPoint& global_position);
  // Ctrl+C: the paths of the selected entries to the clipboard.
  void copyRequested();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles = QList<int>()) override;

 private:
  // Where a menu opened from the keyboard stands: under the current row, or at the list's top.
  QPoint KeyboardMenuPosition() const;
  // Tells the accessibility bus that the rows from `top` to `bottom` that are in sight now say
  // another description (an entry switched off or on). Only those: a reader speaks of what the
  // user is at, and a cell made known to the bus costs an object on each side.
  void AnnounceDescriptions(int top, int bottom);
};

}  // namespace oxl::ui::qt
