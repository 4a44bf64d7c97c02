#include "cli/console_view.h"

#include "cli/cli_texts.h"
#include "cli/console.h"

namespace oxl::cli {

namespace {

using core::OverwriteAnswer;

// The answer a line typed at the question stands for, by its first letter: « o » or « oui »,
// « n » or « non », « T » or « tous » (oui pour tous), « A » or « aucun » (non pour tous), in
// either case; an empty line is the question's default, « Non ». Nothing for anything else.
std::optional<OverwriteAnswer> AnswerTyped(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos)
    return OverwriteAnswer::kNo;
  switch (line[start]) {
    case 'o':
    case 'O':
      return OverwriteAnswer::kYes;
    case 'n':
    case 'N':
      return OverwriteAnswer::kNo;
    case 't':
    case 'T':
      return OverwriteAnswer::kYesToAll;
    case 'a':
    case 'A':
      return OverwriteAnswer::kNoToAll;
    default:
      return std::nullopt;
  }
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
  Write(Stream::kError, texts::Said(message));
}

bool ConsoleView::ConfirmOverwrite(const std::string& path) {
  const OverwriteAnswer answer = AskOverwrite(path);
  return answer == OverwriteAnswer::kYes || answer == OverwriteAnswer::kYesToAll;
}

OverwriteAnswer ConsoleView::AskOverwrite(const std::string& path) {
  switch (overwrite_) {
    case Overwrite::kYes:
      return OverwriteAnswer::kYes;
    case Overwrite::kNo:
      Write(Stream::kError, texts::Kept(path));  // each file kept is named
      return OverwriteAnswer::kNo;
    case Overwrite::kAsk:
      break;
  }
  Write(Stream::kError, texts::OverwritePrompt(path));
  for (;;) {
    const std::optional<std::string> line = ReadTerminalLine();
    if (!line) {
      // The end of the input keeps the file; Ctrl+C there stops the command, as Échap does.
      Write(Stream::kError, "\n");
      SeeInterruption();
      return OverwriteAnswer::kNo;
    }
    if (const std::optional<OverwriteAnswer> answer = AnswerTyped(*line))
      return *answer;
    Write(Stream::kError, texts::kOverwriteAnswers);
  }
}

void ConsoleView::ReportFileError(const std::string& message) {
  Write(Stream::kError, texts::Said(message));
}

bool ConsoleView::ProcessPendingEvents() {
  output_.FlushIfDue();
  SeeInterruption();
  return !output_.Failed();
}

void ConsoleView::LetCommandShowProgress() {
  SeeInterruption();
}

void ConsoleView::SeeInterruption() {
  if (InterruptionStatus() != 0 && stop_)
    stop_();
}

void ConsoleView::EntryFound(std::string_view path) {
  ++entries_found_;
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
  Write(Stream::kError, texts::Said(message));
}

}  // namespace oxl::cli
