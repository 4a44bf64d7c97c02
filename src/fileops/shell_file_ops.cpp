#include "fileops/shell_file_ops.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"

namespace oxl::fileops {

std::string RemovalFailureText(const std::string& path, platform::FileError error) {
  if (error == platform::FileErrc::kNowAFolder)
    return core::texts::NowAFolder(path);
  if (error == platform::FileErrc::kMountPoint)
    return core::texts::MountPointKept(path);
  return core::texts::CannotDelete(path, core::FileErrorReason(error));
}

platform::FileError CopyBesideThenRename(const std::string& source,
                                         const platform::EntryStatus& source_status,
                                         FolderAtHand& folder, const std::string& name,
                                         bool replace_existing) {
  platform::CopyRequest request;
  request.replace_existing = replace_existing;
  platform::FileError error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    request.temporary = folder.WaitingNameFor(name);
    error = folder.folder().CopyInto(source, source_status, name, request);
    folder.Changed();
    // Without replacing, a name taken is the destination's own; with, only the waiting name's.
    if (!replace_existing || !platform::NameTaken(error))
      break;
  }
  return error;
}

CopyOutcome ShellCopyFile(core::FileOpsDialogue& view, const std::string& source,
                          const std::string& dest, const platform::TreeScope& scope) {
  // The folder is resolved once, its missing chain created on the way; a failure there shows up
  // as the copy's own failure.
  FolderAtHand folder(scope, dest, true);
  const std::string name = platform::ExtractFileName(dest);
  folder.RemoveLeftoversOf(name);
  const platform::EntryStatus source_status = platform::StatEntry(source);
  const platform::EntryStatus dest_status = folder.folder().Stat(name);
  // Copying a file onto itself would destroy it on the way; it already is where it should be.
  if (platform::SameFile(source_status, dest_status)) {
    view.ReportFileError(core::texts::CopyOntoItself(source, dest));
    return CopyOutcome::kSameFile;
  }
  return SystemCopyFile(view, source, source_status, folder, dest, dest_status);
}

}  // namespace oxl::fileops
