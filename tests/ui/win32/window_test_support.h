// The real main window for tests, with its dialogs answered by a script, and helpers that drive
// it with window messages as the user's clicks and keys would.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/dialogs.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::test {

// Dialogs that record what the window asked and give the answers set beforehand; nothing set
// means the user cancels.
class ScriptedDialogs : public ui::win32::Dialogs {
 public:
  std::optional<std::wstring> folder_answer;
  std::optional<std::wstring> file_answer;
  bool overwrite_answer = false;
  // Runs while the file dialog is open, before it answers.
  std::function<void()> while_file_dialog_open;
  // The answers to the four-answer overwrite question, in turn; once they are used up, "Non".
  std::deque<core::OverwriteAnswer> overwrite_answers;
  // Runs while the four-answer question is open, before it answers.
  std::function<void()> while_asking_overwrite;
  // The index of the item chosen in the next pop-up menus, in turn; none: the menu is closed.
  std::deque<std::size_t> menu_choices;
  // When set, the message boxes (error box, overwrite questions, failure report) are recorded
  // and then shown for real by these dialogs, for the test to answer.
  ui::win32::Dialogs* real_boxes = nullptr;

  struct FailureReport {
    std::wstring summary;
    std::vector<std::wstring> failures;
  };

  std::vector<std::wstring> folder_titles;
  std::vector<std::wstring> folder_starts;
  std::vector<std::wstring> file_dialog_starts;
  std::vector<std::wstring> errors;
  std::vector<std::wstring> overwrite_questions;
  std::vector<std::wstring> file_errors;
  std::vector<std::wstring> four_answer_questions;
  std::vector<FailureReport> failure_reports;
  std::vector<std::vector<std::wstring>> menus;
  std::vector<POINT> menu_places;
  std::vector<HWND> owners;

  std::optional<std::wstring> PickFolder(HWND owner, const std::wstring& title,
                                         const std::wstring& current) override;
  std::optional<std::wstring> PickSourceFile(HWND owner, const std::wstring& current) override;
  void ShowError(HWND owner, const std::wstring& message) override;
  bool ConfirmOverwrite(HWND owner, const std::wstring& path) override;
  void ReportFileError(HWND owner, const std::wstring& message) override;
  core::OverwriteAnswer AskOverwrite(HWND owner, const std::wstring& path) override;
  void ShowFailureReport(HWND owner, const std::wstring& summary,
                         const std::vector<std::wstring>& failures) override;
  std::optional<std::size_t> ChooseFromMenu(HWND owner, POINT where,
                                            const std::vector<std::wstring>& items) override;
};

// Each test gets a new window, created as the program creates it. It stays off screen unless the
// test shows it: every control works the same, and closing a shown window costs Wine seconds on
// a display without a window manager.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void ShowOnScreen();

  HWND Window() const { return window.Handle(); }
  HWND Control(ui::win32::ControlId id) const { return window.ControlHandle(id); }
  UINT Dpi() const;
  int Scaled(int design_pixels) const;

  // Lets the window handle everything waiting in the queue, as its message loop would.
  void Pump();
  void Click(ui::win32::ControlId button);
  void SetFilter(const std::string& text);
  // Types `filter` and clicks "Chercher".
  void Search(const std::string& filter);
  // Clicks "..." and picks `path` in the file dialog.
  void ChooseSource(const std::string& path);
  // Double-click on row `row`: the first click selects it, the second is the double-click.
  void DoubleClickRow(int row);
  // A click on the list's column header.
  void ClickHeader();

  int RowCount() const;
  std::string RowText(int row) const;
  int RowImage(int row) const;
  std::string HeaderText() const;
  std::string StatusText(int panel) const;
  int StatusPartCount() const;
  // Sends a key to `control`, as the message loop would hand it on, with the key `held`
  // (VK_CONTROL, VK_SHIFT) down or none. F10 comes as a system key, as Windows sends it.
  void PressKey(HWND control, WORD key, WORD held = 0);
  // Moves the mouse over the middle of the control `id`, as its window would be told.
  void HoverOver(ui::win32::ControlId id);
  std::string Text(ui::win32::ControlId id) const;
  bool Enabled(ui::win32::ControlId id) const;
  // The control's place and size in its parent's client area.
  RECT PlaceOf(ui::win32::ControlId id) const;

  ScriptedDialogs dialogs;
  ui::win32::FormIconesWindow window{GetModuleHandleW(nullptr), dialogs};
};

std::wstring W(const std::string& utf8);
std::string U8(const std::wstring& wide);

}  // namespace oxl::test
