// Building the Linux window: its actions, the panel with its buttons, label and filter, the
// list and its menu, the tab order, and its place on the screen. The status bar, long work and
// the view interface have files of their own.
#include "ui/qt/form_icones_window.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "core/texts.h"
#include "ui/form_layout.h"
#include "ui/qt/form_places.h"
#include "ui/qt/found_list_model.h"
#include "ui/qt/found_list_view.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/spoken_label.h"

namespace oxl::ui::qt {

using layout::Control;

FormIcones::FormIcones(DialogSeam& dialogs, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      handlers_(*this),
      model_(std::make_unique<FoundListModel>(handlers_.FoundList(), images_)) {
  setObjectName(QStringLiteral("FormIcones"));
  setWindowTitle(ToQt(core::texts::kWindowCaption));
  setWindowIcon(images_.ProgramIcon());
  // The form's 8 point "MS Sans Serif" is a Windows font; Liberation Sans has the widths of the
  // Windows sans serif fonts, so the texts fit the form's places. Without it the desktop's sans
  // serif font is used.
  QFont form_font = font();
  form_font.setFamilies(
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), form_font.family()});
  form_font.setPointSize(layout::kFontPoints);
  setFont(form_font);

  CreateActions();
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(client);
  CreatePanel();
  CreateList();
  column->addWidget(panel_);
  column->addWidget(list_, 1);
  CreateListMenu();
  CreateStatusBar();
  SetTabOrder();

  // At start only "..." and "Chercher" can be used.
  std::fill(std::begin(wanted_enabled_), std::end(wanted_enabled_), true);
  SetCommandEnabled(core::Command::kCopy, false);
  SetCommandEnabled(core::Command::kDelete, false);
  SetCommandEnabled(core::Command::kReplace, false);

  qApp->installEventFilter(this);  // the program-wide hint switch
  PlaceOnScreen();
  list_->setFocus();
}

void FormIcones::PlaceOnScreen() {
  // Centred on the screen it opens on and never larger than what the panels leave of it, its
  // frame included once the window system tells it; no smaller than the least size at which
  // every control shows whole, unless the screen is.
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QRect work = screen()->availableGeometry().marginsRemoved(frame);
  setMinimumSize(
      QSize(layout::kMinimumClientWidth, layout::kMinimumClientHeight).boundedTo(work.size()));
  const QSize size = QSize(layout::kClientWidth, layout::kClientHeight).boundedTo(work.size());
  resize(size);
  move(work.x() - frame.left() + (work.width() - size.width()) / 2,
       work.y() - frame.top() + (work.height() - size.height()) / 2);
}

void FormIcones::showEvent(QShowEvent* event) {
  // Placed again only when the window system already tells the frame: a move under the
  // pointer would bring hints with it.
  if (!placed_with_frame_ && !event->spontaneous()) {
    placed_with_frame_ = true;
    if (windowHandle() != nullptr && !windowHandle()->frameMargins().isNull())
      PlaceOnScreen();
  }
  QMainWindow::showEvent(event);
}

FormIcones::~FormIcones() {
  list_->setModel(nullptr);
}

QAction* FormIcones::AddAction(const char* name, int image, std::string_view caption,
                               std::string_view hint, void (TFormIcones::*handler)()) {
  auto* action = new QAction(images_.At(image), ToQt(caption), action_list_);
  action->setObjectName(QString::fromLatin1(name));
  action->setToolTip(ToQt(hint));
  action->setStatusTip(ToQt(hint));
  connect(action, &QAction::triggered, this,
          [this, handler] { Run([this, handler] { (handlers_.*handler)(); }); });
  return action;
}

void FormIcones::CreateActions() {
  action_list_ = new QObject(this);
  action_list_->setObjectName(QStringLiteral("ActionList1"));
  search_ = AddAction("Search", search::kSearchImage, core::texts::kSearchCaption,
                      core::texts::kSearchHint, &TFormIcones::SearchExecute);
  select_file_ = AddAction("SelectFile", search::kFileImage, core::texts::kSelectCaption,
                           core::texts::kSelectFileHint, &TFormIcones::SelectFileExecute);
  copy_files_ = AddAction("CopyFiles", search::kCopyImage, core::texts::kCopyCaption,
                          core::texts::kCopyHint, &TFormIcones::CopyFilesExecute);
  delete_files_ = AddAction("DeleteFiles", search::kDeleteImage, core::texts::kDeleteCaption,
                            core::texts::kDeleteHint, &TFormIcones::DeleteFilesExecute);
  replace_files_ = AddAction("ReplaceFiles", search::kReplaceImage, core::texts::kReplaceCaption,
                             core::texts::kReplaceHint, &TFormIcones::ReplaceFilesExecute);
}

QPushButton* FormIcones::AddButton(Control control, QAction* action) {
  // A button takes caption, glyph and hint from its action; the glyph is drawn greyed by the
  // style when the button is disabled.
  auto* button = new QPushButton(action->icon(), action->text(), panel_);
  button->setObjectName(NameOf(control));
  button->setGeometry(DesignedRect(control));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(action->toolTip());
  button->setStatusTip(action->statusTip());
  button->setAutoDefault(false);  // Enter and Escape start no command
  button->setDefault(false);
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

void FormIcones::CreatePanel() {
  panel_ = new QFrame(this);
  panel_->setObjectName(NameOf(Control::kPanel1));
  panel_->setFrameShape(QFrame::NoFrame);
  panel_->setFixedHeight(DesignedRect(Control::kPanel1).height());

  select_button_ = AddButton(Control::kBitBtnSelect, select_file_);
  select_button_->setToolTip(
      ToQt(core::texts::kSelectButtonHint));  // its own hint, not the action's
  select_button_->setStatusTip(ToQt(core::texts::kSelectButtonHint));
  // Its caption "..." says nothing read out loud: a screen reader says its hint.
  select_button_->setAccessibleName(ToQt(core::texts::kSelectButtonHint));

  file_label_ = new QLabel(panel_);
  file_label_->setObjectName(NameOf(Control::kLabelFile));
  file_label_->move(DesignedRect(Control::kLabelFile).topLeft());
  ShowSpoken(file_label_, QString(), core::texts::kNoSourceFileName);
  file_label_->adjustSize();

  filter_label_ = new QLabel(ToQt(core::texts::kFilterLabel), panel_);
  filter_label_->setObjectName(NameOf(Control::kLabel1));
  // The form measured this label in a narrower font; it may grow to its text, never onto the edit.
  QRect filter_label_place = DesignedRect(Control::kLabel1);
  const int text_width = filter_label_->fontMetrics().horizontalAdvance(filter_label_->text());
  const int room = DesignedRect(Control::kEditFiltre).left() - filter_label_place.left() - 2;
  filter_label_place.setWidth(std::clamp(text_width, filter_label_place.width(), room));
  filter_label_->setGeometry(filter_label_place);

  filter_edit_ = new QLineEdit(panel_);
  filter_edit_->setObjectName(NameOf(Control::kEditFiltre));
  filter_edit_->setGeometry(DesignedRect(Control::kEditFiltre));
  filter_label_->setBuddy(filter_edit_);  // the edit is named by its label

  search_button_ = AddButton(Control::kBitBtnSearch, search_);
  copy_button_ = AddButton(Control::kBitBtnCopy, copy_files_);
  delete_button_ = AddButton(Control::kBitBtnDelete, delete_files_);
  replace_button_ = AddButton(Control::kBitBtnReplace, replace_files_);
  // Enter in the filter runs Chercher, as users expect of a search field; a disabled button
  // ignores it. Elsewhere Enter starts nothing.
  connect(filter_edit_, &QLineEdit::returnPressed, search_button_, &QPushButton::click);
}

void FormIcones::CreateList() {
  list_ = new FoundListView(this);
  list_->setObjectName(NameOf(Control::kListView1));
  list_->setModel(model_.get());
  list_->setToolTip(ToQt(core::texts::kListHint));
  list_->setStatusTip(ToQt(core::texts::kListHint));
  list_->setAccessibleName(ToQt(core::texts::kListName));  // the root is its column's header
  connect(list_, &FoundListView::listDoubleClicked, this,
          [this] { Run([this] { handlers_.ListView1DblClick(); }); });
  connect(list_, &FoundListView::headerClicked, this,
          [this] { Run([this] { handlers_.ListView1ColumnClick(); }); });
  connect(list_, &FoundListView::toggleRequested, this,
          [this] { Run([this] { handlers_.ToggleSelectedEntries(); }); });
  connect(list_, &FoundListView::copyRequested, this,
          [this] { Run([this] { handlers_.CopySelectedPaths(); }); });
}

void FormIcones::CreateListMenu() {
  // No item has a shortcut of its own: Space and the header already do two of them, and the
  // program's keys stay few.
  list_menu_ = new QMenu(this);
  list_menu_->setObjectName(QStringLiteral("ListMenu"));
  auto add_item = [this](const char* name, std::string_view caption,
                         void (TFormIcones::*handler)()) {
    QAction* item = list_menu_->addAction(ToQt(caption));
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this,
            [this, handler] { Run([this, handler] { (handlers_.*handler)(); }); });
  };
  add_item("MenuChooseRoot", core::texts::kMenuChooseRoot, &TFormIcones::ListView1ColumnClick);
  add_item("MenuToggleSelection", core::texts::kMenuToggleSelection,
           &TFormIcones::ToggleSelectedEntries);
  add_item("MenuCopyPaths", core::texts::kMenuCopyPaths, &TFormIcones::CopySelectedPaths);
  connect(list_, &FoundListView::menuRequested, list_menu_,
          [this](const QPoint& where) { list_menu_->popup(where); });
}

// Every control carries its name in the form as its object name.
QWidget* FormIcones::WidgetOf(Control control) const {
  return findChild<QWidget*>(NameOf(control));
}

void FormIcones::SetTabOrder() {
  // The controls the keyboard stops on, in the form's tab order; the others never take the focus.
  QWidget* previous = nullptr;
  for (const layout::Place& place : layout::Places()) {
    QWidget* widget = WidgetOf(place.control);
    if (!place.tab_stop) {
      widget->setFocusPolicy(Qt::NoFocus);
      continue;
    }
    if (previous != nullptr)
      setTabOrder(previous, widget);
    previous = widget;
  }
  hint_panel_->setFocusPolicy(Qt::NoFocus);
  count_panel_->setFocusPolicy(Qt::NoFocus);
  progress_panel_->setFocusPolicy(Qt::NoFocus);
}

}  // namespace oxl::ui::qt
