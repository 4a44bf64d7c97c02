#include "fileops/shell_file_ops.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/into_place.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/permanent_removal.h"
#include "platform/fileops/system_copy.h"
#include "platform/text/path.h"

namespace oxl::fileops {

EntryOutcome ShellDeletePath(core::FileOpsDialogue& view, const std::string& path,
                             const platform::TreeScope& scope, platform::Removal what) {
  const bool gone = platform::RemovePermanently(
      path,
      [&view](const std::string& failed, platform::FileError error) {
        view.ReportFileError(RemovalFailureText(failed, error));
      },
      what, scope, view.SystemDialogsAllowed());
  return gone ? EntryOutcome::kDone : EntryOutcome::kFailed;
}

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

EntryOutcome ShellCopyFile(core::FileOpsDialogue& view, const std::string& source,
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
    return EntryOutcome::kFailed;
  }
  const platform::EntryStatus source_status = platform::StatEntry(source);
  const platform::EntryStatus dest_status = folder.folder().Stat(name);
  // Copying a file onto itself would destroy it on the way; it already is where it should be.
  if (platform::SameFile(source_status, dest_status)) {
    view.ReportFileError(core::texts::CopyOntoItself(source, dest));
    return EntryOutcome::kFailed;
  }
  return SystemCopyFile(view, source, source_status, folder, dest, dest_status);
}

EntryOutcome SystemCopyFile(core::FileOpsDialogue& view, const std::string& source,
                            const platform::EntryStatus& source_status, FolderAtHand& folder,
                            const std::string& dest, const platform::EntryStatus& dest_status) {
  std::string note;
  const auto fail = [&](platform::FileError error) {
    view.ReportFileError(core::texts::CannotCopy(source, dest, core::FileErrorReason(error)) +
                         note);
    return EntryOutcome::kFailed;
  };
  if (!source_status.IsSourceFile())
    return fail(std::make_error_code(std::errc::no_such_file_or_directory));
  // The folder was checked beneath the root as it was resolved.
  if (const platform::FileError outside = folder.error(); outside)
    return fail(outside);
  if (platform::CopyCannotReplace(dest_status))
    return fail(platform::FileErrc::kIsAFolder);
  bool replacing = dest_status.Exists();
  bool asked = false;
  const auto confirm = [&] { return view.ConfirmOverwrite(dest); };
  platform::CopyRoute route =
      platform::RouteOfCopy(source, dest, replacing, folder.folder().OnKnownLocalFileSystem());
  if (route == platform::CopyRoute::kSystem) {
    using Outcome = platform::SystemCopyResult::Outcome;
    const platform::SystemCopyResult done =
        platform::CopyThroughSystem(source, dest, replacing, view.SystemDialogsAllowed(), confirm);
    switch (done.outcome) {
      case Outcome::kCopied:
        return EntryOutcome::kDone;
      case Outcome::kDeclined:
        return EntryOutcome::kKept;
      case Outcome::kFailedShown:
        return EntryOutcome::kFailed;
      case Outcome::kGaveUp:
        break;
    }
    // The program makes the same copy, which either completes or fails with the system's
    // reason; the question, if one was due, was asked already.
    folder.Changed();
    replacing = done.over_file;
    asked = true;
    route = platform::ProgramCopyRoute(replacing);
  }
  if (replacing && !asked && !confirm())
    return EntryOutcome::kKept;
  if (route == platform::CopyRoute::kOntoFreeName) {
    const platform::FileError error = platform::CopyOntoFreeName(source, dest);
    folder.Changed();
    return !error ? EntryOutcome::kDone : fail(error);
  }
  const platform::FileError error = CopyBesideThenRename(
      source, source_status, folder, platform::ExtractFileName(dest), replacing, &note);
  folder.Changed();
  return !error ? EntryOutcome::kDone : fail(error);
}

}  // namespace oxl::fileops
