#include "ui/form_icones.h"

#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/program_location.h"
#include "search/search_command.h"

namespace oxl::ui {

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
      view_.PickFolder(std::string(core::texts::kPickFolderTitle));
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
  search::SearchExecute(view_, found_);
}

void TFormIcones::CopyFilesExecute() {
  fileops::CopyFilesExecute(view_, found_);
}

void TFormIcones::DeleteFilesExecute() {
  fileops::DeleteFilesExecute(view_, found_);
}

void TFormIcones::ReplaceFilesExecute() {
  fileops::ReplaceFilesExecute(view_, found_);
}

}  // namespace oxl::ui
