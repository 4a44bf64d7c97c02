// FormIconesWindow as the commands and the window's behaviour see it: the view interface over
// the window's controls, status bar, list and dialogs. The window procedure is in
// form_icones_window.cpp, its events in form_icones_window_events.cpp, and what it does during
// long work in form_icones_window_long_work.cpp.
#include <cstring>

#include "core/texts.h"
#include "platform/text/wide_text_win32.h"
#include "ui/win32/accessible_names.h"
#include "ui/win32/form_icones_window.h"

namespace oxl::ui::win32 {

std::string FormIconesWindow::FilterText() const {
  return platform::Utf8(WindowText(ControlHandle(kEditFiltre)));
}

std::string FormIconesWindow::SearchRoot() const {
  return list_view_.SearchRoot();
}

// Reads the kept wide copy, not the label, and converts it back to UTF-8; SetSourceFile is what
// fills it.
std::string FormIconesWindow::SourceFile() const {
  return platform::Utf8(source_file_);
}

void FormIconesWindow::SetCountText(const std::string& text) {
  controls_.SetCountText(platform::Wide(text));
  // Part 1 is the count, between the hint in part 0 and the progress in part 2.
  AnnouncePartNameChange(ControlHandle(kStatusBar1), 1);
}

// Gives the state the program asked for, not the one on screen: during long work this can be true
// while the button is greyed.
bool FormIconesWindow::CommandEnabled(core::Command command) const {
  return wanted_enabled_[ControlOf(command)];
}

// Keeps the wish even when the work in progress forbids it; ApplyAvailability combines the two,
// and runs again when ShowLongWork changes the work, so the button then takes the state kept here.
void FormIconesWindow::SetCommandEnabled(core::Command command, bool enabled) {
  wanted_enabled_[ControlOf(command)] = enabled;
  ApplyAvailability();
}

void FormIconesWindow::ShowError(const std::string& message) {
  dialogs_.ShowError(window_, platform::Wide(message));
}

core::OverwriteAnswer FormIconesWindow::AskOverwrite(const std::string& path) {
  return dialogs_.AskOverwrite(window_, platform::Wide(path));
}

void FormIconesWindow::ShowFailureReport(const std::string& summary,
                                         const std::vector<std::string>& failures) {
  std::vector<std::wstring> lines;
  lines.reserve(failures.size());
  for (const std::string& failure : failures)
    lines.push_back(platform::Wide(failure));
  dialogs_.ShowFailureReport(window_, platform::Wide(summary), lines);
}

std::vector<std::size_t> FormIconesWindow::SelectedEntries() const {
  return list_view_.SelectedEntries();
}

// Expects lines ended by LF alone, since a CR is put before each LF: "a\nb", 3 characters, becomes
// "a\r\nb", 4 characters.
void FormIconesWindow::SetClipboardText(const std::string& text) {
  // Windows' text ends its lines with CR LF.
  std::wstring lines;
  for (const wchar_t c : platform::Wide(text)) {
    if (c == L'\n')
      lines += L'\r';
    lines += c;
  }
  // Opening fails while another program holds the clipboard; the text is then dropped without a
  // message and the old content stays.
  if (!OpenClipboard(window_))
    return;
  // Emptying also makes this window the clipboard's owner, so it comes before SetClipboardData.
  EmptyClipboard();
  // One more character for the closing null: 4 characters take (4 + 1) * 2 = 10 bytes.
  const SIZE_T bytes = (lines.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* place = GlobalLock(memory)) {
      std::memcpy(place, lines.c_str(), bytes);
      GlobalUnlock(memory);
      // Once this succeeds the system owns the memory, which must then be neither freed nor
      // written here.
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory);  // the clipboard did not take it
    } else {
      GlobalFree(memory);
    }
  }
  // Every path past a successful open ends here; left open, the clipboard would be shut to other
  // programs.
  CloseClipboard();
}

std::optional<std::size_t> FormIconesWindow::FirstSelectedEntry() const {
  return list_view_.FirstSelectedEntry();
}

bool FormIconesWindow::ConfirmOverwrite(const std::string& path) {
  return dialogs_.ConfirmOverwrite(window_, platform::Wide(path));
}

void FormIconesWindow::ReportFileError(const std::string& message) {
  dialogs_.ReportFileError(window_, platform::Wide(message));
}

void FormIconesWindow::SetSearchRoot(const std::string& root) {
  list_view_.SetSearchRoot(root);
  // The header's caption is the root itself, so readers are told after the caption has changed.
  AnnounceNameChange(ListView_GetHeader(list_view_.Handle()));
}

void FormIconesWindow::SetSourceFile(const std::string& path) {
  source_file_ = platform::Wide(path);
  SetWindowTextW(ControlHandle(kLabelFile), source_file_.c_str());
  // Comes after the new text is set, as the size depends on it.
  controls_.SizeLabelToText(kLabelFile);
  AnnounceNameChange(ControlHandle(kLabelFile));
}

void FormIconesWindow::SetHintsEnabled(bool enabled) {
  hints_.SetEnabled(enabled);
}

std::optional<std::string> FormIconesWindow::PickFolder(const std::string& title,
                                                        const std::string& current) {
  const std::optional<std::wstring> folder =
      dialogs_.PickFolder(window_, platform::Wide(title), platform::Wide(current));
  // No folder chosen gives nothing, which callers can tell apart from an empty path.
  if (!folder)
    return std::nullopt;
  return platform::Utf8(*folder);
}

std::optional<std::string> FormIconesWindow::PickSourceFile(const std::string& current) {
  const std::optional<std::wstring> file =
      dialogs_.PickSourceFile(window_, platform::Wide(current));
  if (!file)
    return std::nullopt;
  return platform::Utf8(*file);
}

}  // namespace oxl::ui::win32
