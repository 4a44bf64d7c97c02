#include "fileops/replace_file.h"

#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "ui/texts.h"

namespace oxl::fileops {

namespace {

std::string WithoutTrailingDelimiters(std::string path) {
  while (path.size() > 1 && path.back() == platform::PathDelim())
    path.pop_back();
  return path;
}

// Gives the complete copy its final name, replacing what is there. On failure the copy goes.
bool MoveIntoPlace(ui::MainView& view, const std::string& temporary, const std::string& target) {
  const platform::FileError error = platform::RenameEntry(temporary, target, true);
  if (error == platform::kFileOk)
    return true;
  platform::RemoveFile(temporary);
  view.ReportFileError(ui::texts::CannotReplace(target, platform::FileErrorReason(error)));
  return false;
}

}  // namespace

void ReplaceWithSource(ui::MainView& view, const std::string& source, const std::string& entry) {
  if (platform::SameFile(source, entry))
    return;  // it already is the source
  const std::string listed = WithoutTrailingDelimiters(entry);
  const std::string target = platform::ExtractFilePath(entry) + platform::ExtractFileName(source);
  const bool same_name = target == listed;
  if (!same_name && platform::EntryExists(target)) {
    if (platform::SameFile(source, target)) {
      ShellDeletePath(view, entry);  // the source already lives there under its name
      return;
    }
    if (!view.ConfirmOverwrite(target))
      return;
  }

  // A real folder goes before the copy takes its place, so the copy waits beside it; otherwise
  // the copy waits in the folder where it will stay.
  const bool listed_is_folder = platform::IsFolderEntry(listed);
  const std::string waiting_folder = platform::ExtractFilePath(listed_is_folder ? listed : target);
  const std::string temporary = TemporaryPathIn(waiting_folder, platform::ExtractFileName(source));
  if (ShellCopyFile(view, source, temporary) != CopyOutcome::kCopied) {
    if (platform::EntryExists(temporary))
      platform::RemoveFile(temporary);  // a shell that left part of it behind
    return;
  }

  if (listed_is_folder) {
    if (!ShellDeletePath(view, entry)) {
      platform::RemoveFile(temporary);
      return;
    }
    platform::ForceDirectories(platform::ExtractFileDir(target));
    MoveIntoPlace(view, temporary, target);
    return;
  }
  if (MoveIntoPlace(view, temporary, target) && !same_name)
    ShellDeletePath(view, entry);
}

}  // namespace oxl::fileops
