#include "ui/qt/found_list_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>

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

void FoundListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeView::mouseDoubleClickEvent(event);
  emit listDoubleClicked();
}

}  // namespace oxl::ui::qt
