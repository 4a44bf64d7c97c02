/*
 * Turns the window's events into calls on the search and the file commands, which share one found
 * list and one stop signal. A search or command first lowers the signal, then holds a
 * LongWorkShown until it returns, so that the view learns what is running at both ends. The dialog
 * and selection handlers change nothing when the user cancels or an index lies outside the list.
 */
#include "ui/form_icones.h"

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/program_location.h"
#include "search/search_command.h"

namespace oxl::ui {

// Works by counting, so runs may nest: Copy started during a search makes both counts 1 and shows
// kCommand; when it ends, its count is 0 and kSearch shows again.
class TFormIcones::LongWorkShown {
 public:
  LongWorkShown(TFormIcones& form, LongWork work)
      : form_(form),
        count_(work == LongWork::kSearch ? form.searches_running_ : form.commands_running_) {
    ++count_;
    form_.view_.ShowLongWork(form_.RunningWork());
  }
  ~LongWorkShown() {
    // Reached on an exception too, so the view is never left showing work that has ended.
    --count_;
    form_.view_.ShowLongWork(form_.RunningWork());
  }
  LongWorkShown(const LongWorkShown&) = delete;
  LongWorkShown& operator=(const LongWorkShown&) = delete;

 private:
  TFormIcones& form_;
  int& count_;
};

LongWork TFormIcones::RunningWork() const {
  if (commands_running_ > 0)
    return LongWork::kCommand;
  return searches_running_ > 0 ? LongWork::kSearch : LongWork::kNone;
}

void TFormIcones::FormCreate() {
  view_.SetHintsEnabled(true);
  const std::string preferred = platform::PreferredSearchRoot();
  if (!preferred.empty() && platform::DirectoryExists(preferred)) {
    view_.SetSearchRoot(preferred);
  } else {
    view_.SetSearchRoot(platform::ExtractFilePath(platform::ProgramFile()));
  }
}

void TFormIcones::ListView1ColumnClick() {
  const std::optional<std::string> folder =
      view_.PickFolder(std::string(core::texts::kPickFolderTitle), view_.SearchRoot());
  if (folder && !folder->empty()) {
    view_.SetSearchRoot(platform::IncludeTrailingPathDelimiter(*folder));
  }
}

void TFormIcones::ListView1DblClick() {
  const std::optional<std::size_t> selected = view_.FirstSelectedEntry();
  if (selected && *selected < found_.Count())
    found_.Toggle(*selected);
}

void TFormIcones::SelectFileExecute() {
  const std::optional<std::string> file = view_.PickSourceFile(view_.SourceFile());
  if (file && !file->empty())
    view_.SetSourceFile(*file);
}

void TFormIcones::SearchExecute() {
  // Échap pressed while nothing ran leaves the signal raised, which would end this search at its
  // first check.
  stop_.Lower();
  const LongWorkShown shown(*this, LongWork::kSearch);
  search::SearchExecute(view_, found_, stop_);
}

void TFormIcones::CopyFilesExecute() {
  stop_.Lower();
  const LongWorkShown shown(*this, LongWork::kCommand);
  // Replaced only once the command returns; until then LastCommandOutcome still gives the previous
  // one.
  last_outcome_ = fileops::CopyFilesExecute(view_, found_, stop_);
}

void TFormIcones::DeleteFilesExecute() {
  stop_.Lower();
  const LongWorkShown shown(*this, LongWork::kCommand);
  last_outcome_ = fileops::DeleteFilesExecute(view_, found_, stop_);
}

void TFormIcones::ReplaceFilesExecute() {
  stop_.Lower();
  const LongWorkShown shown(*this, LongWork::kCommand);
  last_outcome_ = fileops::ReplaceFilesExecute(view_, found_, stop_);
}

void TFormIcones::ToggleSelectedEntries() {
  for (const std::size_t index : view_.SelectedEntries()) {
    if (index < found_.Count())
      found_.Toggle(index);
  }
}

void TFormIcones::CopySelectedPaths() {
  std::string text;
  for (const std::size_t index : view_.SelectedEntries()) {
    if (index < found_.Count())
      text.append(found_.Path(index)).push_back('\n');
  }
  // With nothing usable selected, the clipboard keeps what it held.
  if (!text.empty())
    view_.SetClipboardText(text);
}

}  // namespace oxl::ui
