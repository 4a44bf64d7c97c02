// Linux primitives: the view plays the part of the shell's dialogs, platform/fileops/file_ops.h
// does the work. A copy takes its destination's name only once it is complete, so a destination is
// never seen half-written.
#include <cerrno>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/permanent_removal_posix.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

using core::FileErrorReason;
using platform::ErrnoError;
using platform::FileError;

}  // namespace

bool ShellDeletePath(core::FileOpsDialogue& view, const std::string& path,
                     const platform::TreeScope& scope, platform::Removal what) {
  return platform::RemovePermanently(
      path,
      [&view](const std::string& failed, FileError error) {
        view.ReportFileError(RemovalFailureText(failed, error));
      },
      what, scope);
}

CopyOutcome SystemCopyFile(core::FileOpsDialogue& view, const std::string& source,
                           const platform::EntryStatus& source_status, FolderAtHand& folder,
                           const std::string& dest, const platform::EntryStatus& dest_status) {
  std::string note;
  const auto fail = [&](FileError error) {
    view.ReportFileError(core::texts::CannotCopy(source, dest, FileErrorReason(error)) + note);
    return CopyOutcome::kFailed;
  };
  if (!source_status.IsSourceFile())
    return fail(ErrnoError(ENOENT));
  const bool replacing = dest_status.Exists();
  if (replacing) {
    if (dest_status.kind == platform::EntryKind::kFolder)
      return fail(ErrnoError(EISDIR));
    if (!view.ConfirmOverwrite(dest))
      return CopyOutcome::kDeclined;
  }
  const FileError error = CopyBesideThenRename(source, source_status, folder,
                                               platform::ExtractFileName(dest), replacing, &note);
  return !error ? CopyOutcome::kCopied : fail(error);
}

}  // namespace oxl::fileops
