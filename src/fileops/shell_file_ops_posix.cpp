// Linux primitives: the view plays the part of the shell's dialogs, platform/file_ops.h does the
// work. A copy is written under a temporary name beside the destination and renamed into place
// once complete, so a destination is never seen half-written.
#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/file_ops.h"
#include "platform/path.h"
#include "ui/texts.h"

#include <cerrno>

namespace oxl::fileops {

namespace {

using platform::FileError;
using platform::FileErrorReason;
using platform::kFileOk;

}  // namespace

bool ShellDeletePath(ui::MainView& view, const std::string& path) {
  return platform::RemovePermanently(path, [&view](const std::string& failed, FileError error) {
    view.ReportFileError(ui::texts::CannotDelete(failed, FileErrorReason(error)));
  });
}

CopyOutcome SystemCopyFile(ui::MainView& view, const std::string& source, const std::string& dest) {
  const auto fail = [&](FileError error) {
    view.ReportFileError(ui::texts::CannotCopy(source, dest, FileErrorReason(error)));
    return CopyOutcome::kFailed;
  };
  if (!platform::EntryExists(source))
    return fail(ENOENT);
  const bool replacing = platform::EntryExists(dest);
  if (replacing) {
    if (platform::IsFolderEntry(dest))
      return fail(EISDIR);
    if (!view.ConfirmOverwrite(dest))
      return CopyOutcome::kDeclined;
  }
  const std::string folder = platform::ExtractFilePath(dest);
  const std::string name = platform::ExtractFileName(dest);
  std::string temporary;
  FileError error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temporary = TemporaryPathIn(folder, name);
    error = platform::CopyToNewEntry(source, temporary);
  }
  if (error != kFileOk)
    return fail(error);
  // Without the user's yes, a file that appeared meanwhile is not replaced.
  error = platform::RenameEntry(temporary, dest, replacing);
  if (error != kFileOk) {
    platform::RemoveFile(temporary);
    return fail(error);
  }
  return CopyOutcome::kCopied;
}

}  // namespace oxl::fileops
