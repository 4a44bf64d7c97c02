#include "ui/qt/form_icones_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>

#include "core/texts.h"
#include "ui/form_layout.h"
#include "ui/qt/found_list_model.h"
#include "ui/qt/found_list_view.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/spoken_label.h"

namespace oxl::ui::qt {

namespace {

using layout::Control;

// The hint panel never shrinks below this while the progress part takes its room.
constexpr int kNarrowestHintPanel = 60;

// A control's place as designed at 96 dpi; Qt scales it on denser screens.
QRect DesignedRect(Control control) {
  const layout::Rect& rect = layout::PlaceOf(control).rect;
  return QRect(rect.x, rect.y, rect.width, rect.height);
}

QString NameOf(Control control) {
  const std::string_view name = layout::PlaceOf(control).name;
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// What the user does with the keyboard, the mouse, a pen or a finger, as opposed to what the
// program and the window system do (painting, timers, moving the window).
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool IsEscapeKey(const QEvent* event) {
  return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
         static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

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

void FormIcones::CreateStatusBar() {
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(NameOf(Control::kStatusBar1));
  status_bar_->setFixedHeight(StatusBarHeight());
  status_bar_->setSizeGripEnabled(true);
  // Two fixed panels at the left, as the form has them; they are not items of the bar's own
  // layout, which would move them and hide them behind its messages.
  auto make_panel = [this](const char* name, int x, int width) {
    auto* panel = new QLabel(status_bar_);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setGeometry(x, 0, width, StatusBarHeight());
    return panel;
  };
  hint_panel_ = make_panel("StatusPanel0", 0, layout::kHintPanelWidth);
  count_panel_ = make_panel("StatusPanel1", layout::kHintPanelWidth, layout::kCountPanelWidth);
  progress_panel_ = make_panel("StatusPanel2", layout::kHintPanelWidth + layout::kCountPanelWidth,
                               layout::kCountPanelWidth);
  ShowSpoken(hint_panel_, QString(), core::texts::kHintPartName);
  ShowSpoken(count_panel_, QString(), core::texts::kCountPartName);
  ShowSpoken(progress_panel_, QString(), core::texts::kProgressPartName);
  progress_panel_->hide();
  setStatusBar(status_bar_);
}

void FormIcones::PlaceStatusPanels() {
  // As in a native status bar, the last panel reaches the bar's right end (short of the size
  // grip), so that a long text is not cut; it is never narrower than the count's width.
  const int grip = status_bar_->isSizeGripEnabled() ? StatusBarHeight() : 0;
  const int room = status_bar_->width() - grip;
  const int height = StatusBarHeight();
  if (progress_panel_->isHidden()) {
    progress_width_ = 0;
    hint_panel_->setGeometry(0, 0, layout::kHintPanelWidth, height);
    count_panel_->setGeometry(layout::kHintPanelWidth, 0,
                              std::max(layout::kCountPanelWidth, room - layout::kHintPanelWidth),
                              height);
    return;
  }
  // The progress part comes right of the count, and both show their whole texts: the work is
  // what the user watches then, so the hints give up their room first. The part only grows
  // during the work, so that it does not jump at each update.
  const auto fitting = [](const QLabel* panel) {
    return panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth() +
           2 * panel->indent() + 4;
  };
  const int count_width = std::max(layout::kCountPanelWidth, fitting(count_panel_));
  progress_width_ = std::max({progress_width_, layout::kCountPanelWidth, fitting(progress_panel_)});
  const int hint_width = std::clamp(room - count_width - progress_width_, kNarrowestHintPanel,
                                    layout::kHintPanelWidth);
  hint_panel_->setGeometry(0, 0, hint_width, height);
  count_panel_->setGeometry(hint_width, 0, count_width, height);
  progress_panel_->setGeometry(hint_width + count_width, 0,
                               std::max(progress_width_, room - hint_width - count_width), height);
}

int FormIcones::StatusBarHeight() {
  return DesignedRect(Control::kStatusBar1).height();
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

void FormIcones::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.ShowError(this, ToQt(error.what()));
  } catch (...) {
    dialogs_.ShowError(this, ToQt(core::texts::kUnexpectedError));
  }
  if (close_after_command_) {
    close_after_command_ = false;
    close();
  }
}

layout::Control FormIcones::ControlOf(core::Command command) {
  switch (command) {
    case core::Command::kSearch:
      return Control::kBitBtnSearch;
    case core::Command::kCopy:
      return Control::kBitBtnCopy;
    case core::Command::kDelete:
      return Control::kBitBtnDelete;
    case core::Command::kReplace:
      return Control::kBitBtnReplace;
  }
  return Control::kBitBtnSearch;
}

void FormIcones::ApplyAvailability() {
  QWidget* const focus = QApplication::focusWidget();
  for (const layout::Place& place : layout::Places()) {
    QWidget* widget = WidgetOf(place.control);
    const bool enabled = wanted_enabled_[place.control] && CanActDuring(place.control, long_work_);
    if (widget == nullptr || widget->isEnabled() == enabled)
      continue;
    if (!enabled && focus != nullptr && (focus == widget || widget->isAncestorOf(focus)))
      focus_to_restore_ = widget;
    widget->setEnabled(enabled);
  }
  if (focus_to_restore_ && focus_to_restore_->isEnabled()) {
    // Qt gave the focus to the next control that could take it, or to none.
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || now->window() != this)
      focus_to_restore_->setFocus();
    focus_to_restore_ = nullptr;
  }
}

void FormIcones::ShowLongWork(LongWork work) {
  if (work == long_work_)
    return;
  long_work_ = work;
  ApplyAvailability();
  // The pointer of work going on in the background: the window still takes Échap. The filter
  // keeps its own text pointer otherwise.
  if (work == LongWork::kNone) {
    unsetCursor();
    filter_edit_->setCursor(Qt::IBeamCursor);
  } else {
    setCursor(Qt::BusyCursor);
    filter_edit_->setCursor(Qt::BusyCursor);
  }
  SetProgressText(progress_text_);
}

bool FormIcones::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The hint of the control under the mouse goes to panel 0; the count in panel 1 stays.
    ShowSpoken(hint_panel_, static_cast<QStatusTipEvent*>(event)->tip(),
               core::texts::kHintPartName);
    return true;
  }
  return QMainWindow::event(event);
}

bool FormIcones::IsEscapeInWindow(QObject* watched, QEvent* event) const {
  if (event->type() != QEvent::KeyPress || !IsEscapeKey(event))
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == this;
}

// Installed on the application, so it sees the events of every object of the program.
bool FormIcones::eventFilter(QObject* watched, QEvent* event) {
  if (watched == status_bar_ && event->type() == QEvent::Resize)
    PlaceStatusPanels();
  if (IsEscapeInWindow(watched, event)) {
    // Whichever control has the focus; with nothing running it stops nothing.
    handlers_.EscapePressed();
    return true;
  }
  if (showing_command_progress_ && IsUserInput(event->type()) && !IsEscapeKey(event))
    return true;
  if (!hints_enabled_ && (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip))
    return true;  // hints are off for the whole program
  return QMainWindow::eventFilter(watched, event);
}

void FormIcones::closeEvent(QCloseEvent* event) {
  if (showing_command_progress_) {
    // A command is never cut short in an entry: it stops after the current one, shows what it
    // has to report, and the window closes then.
    handlers_.EscapePressed();
    close_after_command_ = true;
    event->ignore();
    return;
  }
  // A search still walking sees this at its next folder and stops without touching the list.
  closing_ = true;
  QMainWindow::closeEvent(event);
}

}  // namespace oxl::ui::qt
