#include "ui/qt/found_list_view.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "ui/qt/elided_text.h"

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

  // Resting on a row whose path the list cuts with « … » shows the whole path; on any other
  // row, the list's own hint.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() == QEvent::ToolTip && index.isValid() && IsCut(view, option, index)) {
      // In lines that keep it within the screen, however long the path.
      const QScreen* screen = view->screen();
      const int width = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : 600;
      QToolTip::showText(event->globalPos(),
                         WrappedPath(index.data(Qt::DisplayRole).toString(),
                                     QFontMetrics(QToolTip::font()), width),
                         view->viewport(), view->visualRect(index));
      return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }

 private:
  // Whether the row's text is wider than the room the style gives it, as the style draws it.
  bool IsCut(const QWidget* view, const QStyleOptionViewItem& option,
             const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = view->style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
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
  if (event->matches(QKeySequence::Copy)) {
    // Every selected row, as the menu's « Copier les chemins » does; the view's own copy would
    // take the current row only.
    emit copyRequested();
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

void FoundListView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                const QList<int>& roles) {
  QTreeView::dataChanged(top_left, bottom_right, roles);
  if (top_left.isValid() && bottom_right.isValid() &&
      (roles.isEmpty() || roles.contains(Qt::AccessibleDescriptionRole)))
    AnnounceDescriptions(top_left.row(), bottom_right.row());
}

void FoundListView::AnnounceDescriptions(int top, int bottom) {
  if (!QAccessible::isActive() || model() == nullptr)
    return;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
  QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
  if (table == nullptr)
    return;
  const QModelIndex first_shown = indexAt(QPoint(1, 1));
  const QModelIndex last_shown = indexAt(QPoint(1, viewport()->height() - 1));
  const int first = std::max(top, first_shown.isValid() ? first_shown.row() : 0);
  const int last =
      std::min(bottom, last_shown.isValid() ? last_shown.row() : model()->rowCount() - 1);
  for (int row = first; row <= last; ++row) {
    if (QAccessibleInterface* cell = table->cellAt(row, 0)) {
      QAccessibleEvent changed(cell, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
}

QPoint FoundListView::KeyboardMenuPosition() const {
  const QRect current = visualRect(currentIndex());
  const QPoint place = current.isValid() && viewport()->rect().intersects(current)
                           ? current.bottomLeft()
                           : QPoint(0, 0);
  return viewport()->mapToGlobal(place);
}

}  // namespace oxl::ui::qt
