// FormIcones, the program's main window, in plain Win32: its window procedure hands every event
// to TFormIcones and gives the commands what they see of the window. The controls, the found
// list view and the pictures are classes of their own. Dialogs go through a Dialogs seam so that
// tests can answer them.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/form_icones.h"
#include "ui/form_view.h"
#include "ui/win32/control_table.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/form_controls.h"
#include "ui/win32/form_pictures.h"
#include "ui/win32/found_list_view.h"
#include "ui/win32/hint_display.h"

namespace oxl::ui::win32 {

class FormIconesWindow final : public FormView {
 public:
  FormIconesWindow(HINSTANCE instance, Dialogs& dialogs);
  ~FormIconesWindow() override;
  FormIconesWindow(const FormIconesWindow&) = delete;
  FormIconesWindow& operator=(const FormIconesWindow&) = delete;

  // Creates the window and its controls, hidden, and runs FormCreate. False when Windows
  // refuses to create it.
  bool Create();
  void Show(int show_command);

  HWND Handle() const { return window_; }
  HWND ControlHandle(ControlId id) const { return controls_.Handle(id); }
  TFormIcones& Form() { return form_; }
  HWND Tooltip() const { return hints_.Tooltip(); }

  // Hands one message of the program's queue to the window: hints, keyboard navigation
  // between the controls (Tab; Enter runs Chercher from the filter, and starts nothing
  // elsewhere; Échap starts nothing), then the message's window.
  void Dispatch(MSG& message);

  // MainView
  std::string FilterText() const override;
  std::string SearchRoot() const override;
  std::string SourceFile() const override;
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

  // FormView
  void SetSearchRoot(const std::string& root) override;
  void SetSourceFile(const std::string& path) override;
  void SetHintsEnabled(bool enabled) override;
  std::optional<std::string> PickFolder(const std::string& title,
                                        const std::string& current) override;
  std::optional<std::string> PickSourceFile(const std::string& current) override;
  void ShowLongWork(LongWork work) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterClasses(HINSTANCE instance);

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  void AddHints();
  // What a screen reader says of each control (accessible_names.h).
  void NameControlsForReaders();
  void ApplyDpi(UINT dpi);
  RECT WorkArea() const;
  void PlaceOnScreen();
  // The least outer size at which every control shows whole.
  void SetLeastSize(MINMAXINFO& limits) const;
  void OnCommand(int id, int code);
  LRESULT OnNotify(const NMHDR& header);
  void OnListKey(WORD key);
  void OnContextMenu(HWND clicked, LPARAM where);
  void OnActivate(bool active);
  // Échap pressed in the window, whichever of its controls has the focus, if any: with none,
  // Windows gives the key to the active window as a system key.
  bool IsEscapeForThisWindow(const MSG& message) const;
  // Alt+F4 pressed in the window.
  bool IsCloseKeyForThisWindow(const MSG& message) const;
  // During a command, of what the user did meanwhile: the close button, Alt+F4 and the close
  // the window manager asks for, which stop the command and close the window once it ends.
  void LetCloseRequestsIn();
  static ControlId ControlOf(core::Command command);
  // Enables each control that the program wants enabled and that can act during the long work
  // running now. The focus of a control switched off goes to the window itself, where Échap
  // still reaches it, and comes back with the control.
  void ApplyAvailability();
  // The pointer of the control under it, as it is now.
  void RefreshPointer() const;
  bool SetLongWorkPointer(LPARAM hit) const;

  // Runs an event handler; whatever escapes it is shown in the error box and the program goes
  // on, as no exception may cross into Windows.
  void RunHandler(const std::function<void()>& handler);
  // Runs Copy, Delete or Replace: a close asked meanwhile stops it after its current entry, and
  // the window closes once it has ended, never in the middle of an entry or of the loop.
  void RunCommand(const std::function<void()>& handler);

  HINSTANCE instance_;
  Dialogs& dialogs_;
  TFormIcones form_{*this};
  FoundListView list_view_{form_.FoundList()};
  HWND window_ = nullptr;
  FormControls controls_;
  HintDisplay hints_;
  FormPictures pictures_;
  UINT dpi_ = layout::kDesignDpi;
  // OpenDialog1's file name: the source file.
  std::wstring source_file_;
  // Set once the window is being closed: a running walk stops at its next folder.
  bool closing_ = false;
  bool command_running_ = false;
  bool close_after_command_ = false;
  // A control that lost the keyboard focus because it was switched off; it gets it back when it
  // comes back, so the keyboard keeps working after a search or a command.
  HWND focus_to_restore_ = nullptr;
  // Whether the program wants each control enabled (the commands' availability), apart from
  // the long work running.
  bool wanted_enabled_[layout::kStatusBar1 + 1] = {};
  LongWork long_work_ = LongWork::kNone;
  // The progress the running work gave, shown with how to stop it.
  std::string progress_text_;
  HWND focus_when_deactivated_ = nullptr;
  // When the walk last let the window handle its events.
  ULONGLONG last_pump_ = 0;
};

}  // namespace oxl::ui::win32
