#include "fileops/shell_file_ops.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"

namespace oxl::fileops {

std::string RemovalFailureText(const std::string& path, platform::FileError error) {
  if (error == platform::FileErrc::kNowAFolder)
    return core::texts::NowAFolder(path);
  if (error == platform::FileErrc::kMountPoint)
    return core::texts::MountPointKept(path);
  return core::texts::CannotDelete(path, core::FileErrorReason(error));
}

platform::FileError CopyBesideThenRename(const std::string& source, const std::string& dest,
                                         bool replace_existing, const platform::TreeScope& scope) {
  platform::CopyRequest request;
  request.replace_existing = replace_existing;
  platform::FileError error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    request.temporary =
        TemporaryPathIn(platform::ExtractFilePath(dest), platform::ExtractFileName(dest));
    error = platform::CopyIntoPlace(source, dest, request, scope);
    // Without replacing, a name taken is the destination's own; with, only the waiting name's.
    if (!replace_existing || !platform::NameTaken(error))
      break;
  }
  return error;
}

CopyOutcome ShellCopyFile(core::FileOpsDialogue& view, const std::string& source,
                          const std::string& dest, const platform::TreeScope& scope) {
  // A failure to create the chain is not reported here: it shows up as the copy's own failure.
  const std::string folder = platform::ExtractFileDir(dest);
  if (!platform::DirectoryExists(folder))
    platform::CreateFolderChain(folder, scope);
  RemoveLeftoversOf(dest, scope);
  // Copying a file onto itself would destroy it on the way; it already is where it should be.
  if (platform::SameFile(source, dest)) {
    view.ReportFileError(core::texts::CopyOntoItself(source, dest));
    return CopyOutcome::kSameFile;
  }
  return SystemCopyFile(view, source, dest, scope);
}

}  // namespace oxl::fileops
