#include "cli/console_view.h"

#include "cli/cli_texts.h"
#include "cli/console.h"

namespace oxl::cli {

namespace {

// "o", "oui", "O"...: the French yes. Anything else keeps the file, as the question's default.
bool IsYes(const std::string& answer) {
  const std::size_t start = answer.find_first_not_of(" \t");
  return start != std::string::npos && (answer[start] == 'o' || answer[start] == 'O');
}

}  // namespace

ConsoleView::ConsoleView(Overwrite overwrite, OutputWriter& output)
    : overwrite_(overwrite), output_(output) {
  // As a window starts: Search usable, the three bulk commands greyed.
  enabled_ = {{core::Command::kSearch, true},
              {core::Command::kCopy, false},
              {core::Command::kDelete, false},
              {core::Command::kReplace, false}};
}

void ConsoleView::BeginHandler() {
  error_shown_ = false;
}

void ConsoleView::SetCountText(const std::string& text) {
  count_text_ = text;
}

bool ConsoleView::CommandEnabled(core::Command command) const {
  return enabled_.at(command);
}

void ConsoleView::SetCommandEnabled(core::Command command, bool enabled) {
  enabled_[command] = enabled;
}

void ConsoleView::ShowError(const std::string& message) {
  error_shown_ = true;
  Write(Stream::kError, message + "\n");
}

bool ConsoleView::ConfirmOverwrite(const std::string& path) {
  switch (overwrite_) {
    case Overwrite::kYes:
      return true;
    case Overwrite::kNo:
      Write(Stream::kError, texts::Kept(path));
      return false;
    case Overwrite::kAsk:
      break;
  }
  Write(Stream::kError, texts::OverwritePrompt(path));
  const std::optional<std::string> answer = ReadTerminalLine();
  if (!answer)
    Write(Stream::kError, "\n");
  return answer && IsYes(*answer);
}

void ConsoleView::ReportFileError(const std::string& message) {
  Write(Stream::kError, message + "\n");
}

bool ConsoleView::ProcessPendingEvents() {
  output_.FlushIfDue();
  return !output_.Failed();
}

void ConsoleView::EntryFound(std::string_view path) {
  if (write_found_)
    output_.Path(path);
}

void ConsoleView::FolderUnreadable(std::string_view folder) {
  // The root is told once the search has ended, as the precondition it is.
  if (folder == root_) {
    root_unreadable_ = true;
    return;
  }
  ++unreadable_folders_;
  output_.Flush();  // what was found before it comes before it on a terminal
  Write(Stream::kError, texts::FolderUnreadable(folder));
}

void ConsoleView::ShowSearchFailure(const std::string& message) {
  search_failed_ = true;
  output_.Flush();  // what was found before it comes before it on a terminal
  Write(Stream::kError, message + "\n");
}

}  // namespace oxl::cli
