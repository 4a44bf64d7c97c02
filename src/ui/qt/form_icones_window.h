// FormIcones: the program's single window in Qt 6 Widgets. It lays out the form's controls at
// their places, binds the buttons, the list's header, double-clicks, keys and menu to the
// shared handlers of TFormIcones, and gives the commands the window operations they use.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/form_icones.h"
#include "ui/form_layout.h"
#include "ui/form_view.h"
#include "ui/qt/dialog_seam.h"
#include "ui/qt/image_list.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace oxl::ui::qt {

class FoundListModel;
class FoundListView;

class FormIcones : public QMainWindow, public FormView {
  Q_OBJECT

 public:
  explicit FormIcones(DialogSeam& dialogs, QWidget* parent = nullptr);
  ~FormIcones() override;

  TFormIcones& Handlers() { return handlers_; }
  const ImageList& Images() const { return images_; }

  // What the commands see.
  std::string FilterText() const override;
  std::string SearchRoot() const override;
  std::string SourceFile() const override { return source_file_; }
  void SetCountText(const std::string& text) override;
  bool CommandEnabled(core::Command command) const override;
  void SetCommandEnabled(core::Command command, bool enabled) override;
  void ShowError(const std::string& message) override;
  bool ProcessPendingEvents() override;
  std::optional<std::size_t> FirstSelectedEntry() const override;
  bool ConfirmOverwrite(const std::string& path) override;
  void ReportFileError(const std::string& message) override;
  void SetProgressText(const std::string& text) override;
  void LetCommandShowProgress() override;
  core::OverwriteAnswer AskOverwrite(const std::string& path) override;
  void ShowFailureReport(const std::string& summary,
                         const std::vector<std::string>& failures) override;
  std::vector<std::size_t> SelectedEntries() const override;
  void SetClipboardText(const std::string& text) override;

  // What the window's own handlers see.
  void SetSearchRoot(const std::string& root) override;
  void SetSourceFile(const std::string& path) override;
  void SetHintsEnabled(bool enabled) override;
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& current) override;
  std::optional<std::string> PickSourceFile(const std::string& current) override;
  void ShowLongWork(LongWork work) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The first time: placed again if the window system now tells its frame.
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceOnScreen();
  void CreateActions();
  void CreatePanel();
  void CreateList();
  void CreateListMenu();
  void CreateStatusBar();
  void PlaceStatusPanels();
  // Panel 0 shows `hint`, shortened to its width; a screen reader reads it whole.
  void ShowHint(const QString& hint);
  void FitHintToPanel();
  // The source file's label shows its path in the room the panel leaves it.
  void FitSourceFileLabel();
  void SetTabOrder();
  static int StatusBarHeight();
  QWidget* WidgetOf(layout::Control control) const;
  QAction* AddAction(const char* name, int image, std::string_view caption, std::string_view hint,
                     void (TFormIcones::*handler)());
  QPushButton* AddButton(layout::Control control, QAction* action);
  static layout::Control ControlOf(core::Command command);
  // Enables each control that the program wants enabled and that can act during the long work
  // running now; a control switched off gets the focus back when it comes back.
  void ApplyAvailability();
  // Runs a handler; an exception that escapes it is shown in the error box and the program
  // goes on, as no exception may cross Qt's event loop.
  void Run(const std::function<void()>& handler);
  // Échap in the window (not in a box or menu of its own): stops a running search or command.
  bool IsEscapeInWindow(QObject* watched, QEvent* event) const;

  DialogSeam& dialogs_;
  ImageList images_;
  TFormIcones handlers_;
  std::unique_ptr<FoundListModel> model_;  // reads handlers_'s found list; dies before it
  std::string source_file_;
  bool hints_enabled_ = true;
  bool closing_ = false;
  // Between two entries of a command: only painting and Échap get through.
  bool showing_command_progress_ = false;
  // The window was closed during a command; it closes once the command has stopped.
  bool close_after_command_ = false;
  bool placed_with_frame_ = false;

  QObject* action_list_ = nullptr;
  QAction* search_ = nullptr;
  QAction* select_file_ = nullptr;
  QAction* copy_files_ = nullptr;
  QAction* delete_files_ = nullptr;
  QAction* replace_files_ = nullptr;

  QFrame* panel_ = nullptr;
  QPushButton* select_button_ = nullptr;
  QLabel* file_label_ = nullptr;
  QLabel* filter_label_ = nullptr;
  QLineEdit* filter_edit_ = nullptr;
  QPushButton* search_button_ = nullptr;
  QPushButton* copy_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* replace_button_ = nullptr;
  FoundListView* list_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  QLabel* hint_panel_ = nullptr;
  QString hint_text_;  // what panel 0 shows, whole
  QLabel* count_panel_ = nullptr;
  QLabel* progress_panel_ = nullptr;  // shown only while there is progress to tell
  int progress_width_ = 0;            // the widest the progress part has been since it showed
  QMenu* list_menu_ = nullptr;

  // Whether the program wants each control enabled (the commands' availability), apart from
  // the long work running.
  bool wanted_enabled_[layout::kStatusBar1 + 1] = {};
  LongWork long_work_ = LongWork::kNone;
  // The progress the running work gave, shown with how to stop it.
  std::string progress_text_;
  QPointer<QWidget> focus_to_restore_;
};

}  // namespace oxl::ui::qt
