#include "ui/qt/found_list_view.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace oxl::ui::qt {

namespace {

// Draws each row as usual, then its grid lines: one below the row and one at the column's right.
class GridLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
  }
};

}  // namespace

FoundListView::FoundListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);  // rows are never measured one by one: a million show at once
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setIconSize(QSize(16, 16));
  setTextElideMode(Qt::ElideRight);
  setItemDelegate(new GridLineDelegate(this));

  QHeaderView* head = header();
  head->setStretchLastSection(true);  // the single column always fills the list's width
  head->setSectionsMovable(false);
  head->setSectionsClickable(true);
  head->setSortIndicatorShown(false);
  head->setHighlightSections(false);
  connect(head, &QHeaderView::sectionClicked, this, [this](int) { emit headerClicked(); });
}

std::optional<int> FoundListView::FirstSelectedRow() const {
  const QItemSelectionModel* selection = selectionModel();
  if (selection == nullptr)
    return std::nullopt;
  // The ranges, not the rows: a selection of every entry of a long list is a single range.
  std::optional<int> first;
  for (const QItemSelectionRange& range : selection->selection()) {
    if (range.isValid() && (!first || range.top() < *first))
      first = range.top();
  }
  return first;
}

std::vector<int> FoundListView::SelectedRows() const {
  std::vector<int> rows;
  const QItemSelectionModel* selection = selectionModel();
  if (selection == nullptr)
    return rows;
  for (const QItemSelectionRange& range : selection->selection()) {
    if (!range.isValid())
      continue;
    for (int row = range.top(); row <= range.bottom(); ++row)
      rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void FoundListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  emit listDoubleClicked();
}

void FoundListView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & ~Qt::KeypadModifier;  // the keypad's keys are the same keys
  if (event->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
    // Not the list's own use of Space, which would select the current row instead.
    emit toggleRequested();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
    // The menu key reaches the list as a context menu event from the platform; Shift+F10 does
    // not everywhere.
    emit menuRequested(KeyboardMenuPosition());
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void FoundListView::contextMenuEvent(QContextMenuEvent* event) {
  emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                 : KeyboardMenuPosition());
  event->accept();
}

QPoint FoundListView::KeyboardMenuPosition() const {
  const QRect current = visualRect(currentIndex());
  const QPoint place = current.isValid() && viewport()->rect().intersects(current)
                           ? current.bottomLeft()
                           : QPoint(0, 0);
  return viewport()->mapToGlobal(place);
}

}  // namespace oxl::ui::qt
