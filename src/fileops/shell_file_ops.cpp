#include "fileops/shell_file_ops.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/into_place.h"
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
                                         bool replace_existing, std::string* note) {
  platform::CopyRequest request;
  request.replace_existing = replace_existing;
  const PlacedCopy placed = PutCopyInPlace(folder, source, source_status, name, request);
  if (note != nullptr)
    *note = WhereDataWaits(placed, folder.path());
  return placed.error;
}

CopyOutcome ShellCopyFile(core::FileOpsDialogue& view, const std::string& source,
                          const std::string& dest, const platform::TreeScope& scope) {
  // The folder is resolved once, its missing chain created on the way; a failure there shows up
  // as the copy's own failure.
  FolderAtHand folder(scope, dest, true);
  const std::string name = platform::ExtractFileName(dest);
  folder.SettleLeftoversOf(name);
  // Two spellings of the name side by side, where the client may open one for the other: the
  // copy could overwrite the one nobody chose.
  if (folder.HoldsSpellingTwins(name)) {
    view.ReportFileError(core::texts::CannotCopy(
        source, dest, core::FileErrorReason(platform::FileErrc::kSpellingTwins)));
    return CopyOutcome::kFailed;
  }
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
