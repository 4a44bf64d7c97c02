#include "ui/qt/form_icones_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/texts.h"
#include "ui/qt/form_layout.h"
#include "ui/qt/found_list_model.h"
#include "ui/qt/found_list_view.h"
#include "ui/qt/qt_text.h"

namespace oxl::ui::qt {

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
  form_font.setPointSize(layout::kFontPointSize);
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
  CreateStatusBar();
  SetTabOrder();

  // At start only "..." and "Chercher" can be used.
  SetCommandEnabled(core::Command::kCopy, false);
  SetCommandEnabled(core::Command::kDelete, false);
  SetCommandEnabled(core::Command::kReplace, false);

  qApp->installEventFilter(this);  // the program-wide hint switch
  resize(layout::kClientSize);
  move(layout::kWindowPosition);
  list_->setFocus();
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

QPushButton* FormIcones::AddButton(const char* name, QAction* action, const QRect& geometry) {
  // A button takes caption, glyph and hint from its action; the glyph is drawn greyed by the
  // style when the button is disabled.
  auto* button = new QPushButton(action->icon(), action->text(), panel_);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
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
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setFrameShape(QFrame::NoFrame);
  panel_->setFixedHeight(layout::kPanelHeight);

  select_button_ = AddButton("BitBtnSelect", select_file_, layout::kSelectButton);
  select_button_->setToolTip(
      ToQt(core::texts::kSelectButtonHint));  // its own hint, not the action's
  select_button_->setStatusTip(ToQt(core::texts::kSelectButtonHint));

  file_label_ = new QLabel(panel_);
  file_label_->setObjectName(QStringLiteral("LabelFile"));
  file_label_->move(layout::kFileLabel);
  file_label_->adjustSize();

  filter_label_ = new QLabel(ToQt(core::texts::kFilterLabel), panel_);
  filter_label_->setObjectName(QStringLiteral("Label1"));
  // The form measured this label in a narrower font; it may grow to its text, never onto the edit.
  QRect filter_label_place = layout::kFilterLabel;
  const int text_width = filter_label_->fontMetrics().horizontalAdvance(filter_label_->text());
  const int room = layout::kFilterEdit.left() - layout::kFilterLabel.left() - 2;
  filter_label_place.setWidth(std::clamp(text_width, layout::kFilterLabel.width(), room));
  filter_label_->setGeometry(filter_label_place);

  filter_edit_ = new QLineEdit(panel_);
  filter_edit_->setObjectName(QStringLiteral("EditFiltre"));
  filter_edit_->setGeometry(layout::kFilterEdit);

  search_button_ = AddButton("BitBtnSearch", search_, layout::kSearchButton);
  copy_button_ = AddButton("BitBtnCopy", copy_files_, layout::kCopyButton);
  delete_button_ = AddButton("BitBtnDelete", delete_files_, layout::kDeleteButton);
  replace_button_ = AddButton("BitBtnReplace", replace_files_, layout::kReplaceButton);
}

void FormIcones::CreateList() {
  list_ = new FoundListView(this);
  list_->setObjectName(QStringLiteral("ListView1"));
  list_->setModel(model_.get());
  list_->setToolTip(ToQt(core::texts::kListHint));
  list_->setStatusTip(ToQt(core::texts::kListHint));
  connect(list_, &FoundListView::listDoubleClicked, this,
          [this] { Run([this] { handlers_.ListView1DblClick(); }); });
  connect(list_, &FoundListView::headerClicked, this,
          [this] { Run([this] { handlers_.ListView1ColumnClick(); }); });
}

void FormIcones::CreateStatusBar() {
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(QStringLiteral("StatusBar1"));
  status_bar_->setFixedHeight(layout::kStatusBarHeight);
  status_bar_->setSizeGripEnabled(true);
  // Two fixed panels at the left, as the form has them; they are not items of the bar's own
  // layout, which would move them and hide them behind its messages.
  auto make_panel = [this](const char* name, int x, int width) {
    auto* panel = new QLabel(status_bar_);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    panel->setGeometry(x, 0, width, layout::kStatusBarHeight);
    return panel;
  };
  hint_panel_ = make_panel("StatusPanel0", 0, layout::kHintPanelWidth);
  count_panel_ = make_panel("StatusPanel1", layout::kHintPanelWidth, layout::kCountPanelWidth);
  setStatusBar(status_bar_);
}

void FormIcones::PlaceStatusPanels() {
  // As in a native status bar, the last panel reaches the bar's right end (short of the size
  // grip), so that a long count is not cut; it is never narrower than its width.
  const int grip = status_bar_->isSizeGripEnabled() ? layout::kStatusBarHeight : 0;
  const int room = status_bar_->width() - layout::kHintPanelWidth - grip;
  count_panel_->setGeometry(layout::kHintPanelWidth, 0, std::max(layout::kCountPanelWidth, room),
                            layout::kStatusBarHeight);
}

void FormIcones::SetTabOrder() {
  // In the window the list comes first, then the panel; in the panel "...", the filter and the
  // four command buttons.
  QWidget* order[] = {list_,        select_button_, filter_edit_,   search_button_,
                      copy_button_, delete_button_, replace_button_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(order[i], order[i + 1]);
  for (QWidget* passive : {static_cast<QWidget*>(file_label_), static_cast<QWidget*>(filter_label_),
                           static_cast<QWidget*>(hint_panel_), static_cast<QWidget*>(count_panel_)})
    passive->setFocusPolicy(Qt::NoFocus);
}

void FormIcones::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs_.ShowError(this, ToQt(error.what()));
  } catch (...) {
    dialogs_.ShowError(this, ToQt(core::texts::kUnexpectedError));
  }
}

QPushButton* FormIcones::ButtonOf(core::Command command) const {
  switch (command) {
    case core::Command::kSearch:
      return search_button_;
    case core::Command::kCopy:
      return copy_button_;
    case core::Command::kDelete:
      return delete_button_;
    case core::Command::kReplace:
      return replace_button_;
  }
  return search_button_;
}

std::string FormIcones::FilterText() const {
  return FromQt(filter_edit_->text());
}

std::string FormIcones::SearchRoot() const {
  return model_->SearchRoot();
}

void FormIcones::SetCountText(const std::string& text) {
  count_panel_->setText(ToQt(text));
}

bool FormIcones::CommandEnabled(core::Command command) const {
  return ButtonOf(command)->isEnabled();
}

void FormIcones::SetCommandEnabled(core::Command command, bool enabled) {
  ButtonOf(command)->setEnabled(enabled);
}

void FormIcones::ShowError(const std::string& message) {
  dialogs_.ShowError(this, ToQt(message));
}

bool FormIcones::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !closing_;
}

std::optional<std::size_t> FormIcones::FirstSelectedEntry() const {
  const std::optional<int> row = list_->FirstSelectedRow();
  if (!row)
    return std::nullopt;
  return static_cast<std::size_t>(*row);
}

bool FormIcones::ConfirmOverwrite(const std::string& path) {
  return dialogs_.ConfirmOverwrite(this, ToQt(path));
}

void FormIcones::ReportFileError(const std::string& message) {
  dialogs_.ReportFileError(this, ToQt(message));
}

void FormIcones::SetSearchRoot(const std::string& root) {
  model_->SetSearchRoot(root);
}

void FormIcones::SetSourceFile(const std::string& path) {
  source_file_ = path;
  file_label_->setText(ToQt(path));
  file_label_->adjustSize();
}

void FormIcones::SetHintsEnabled(bool enabled) {
  hints_enabled_ = enabled;
  if (!enabled)
    hint_panel_->clear();
}

std::optional<std::string> FormIcones::PickFolder(const std::string& title) {
  const std::optional<QString> folder = dialogs_.PickFolder(this, ToQt(title));
  if (!folder)
    return std::nullopt;
  return FromQt(*folder);
}

std::optional<std::string> FormIcones::PickSourceFile(const std::string& current) {
  const std::optional<QString> file = dialogs_.PickSourceFile(this, ToQt(current));
  if (!file)
    return std::nullopt;
  return FromQt(*file);
}

bool FormIcones::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The hint of the control under the mouse goes to panel 0; the count in panel 1 stays.
    hint_panel_->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// Installed on the application, so it sees the events of every object of the program.
bool FormIcones::eventFilter(QObject* watched, QEvent* event) {
  if (watched == status_bar_ && event->type() == QEvent::Resize)
    PlaceStatusPanels();
  if (!hints_enabled_ && (event->type() == QEvent::ToolTip || event->type() == QEvent::StatusTip))
    return true;  // hints are off for the whole program
  return QMainWindow::eventFilter(watched, event);
}

void FormIcones::closeEvent(QCloseEvent* event) {
  // A search still walking sees this at its next folder and stops without touching the list.
  closing_ = true;
  QMainWindow::closeEvent(event);
}

}  // namespace oxl::ui::qt
