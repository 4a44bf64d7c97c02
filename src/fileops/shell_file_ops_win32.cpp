// Windows primitives: the shell's file operation service, SHFileOperationW, with one path in
// each double-NUL terminated list. Delete is FO_DELETE with FOF_NOCONFIRMATION only: permanent
// (no FOF_ALLOWUNDO, so nothing goes to the recycle bin) and without a question. Copy is FO_COPY
// with FOF_SILENT only: no progress window, but the shell asks its own question before it
// overwrites a file and shows its own error boxes.
//
// A view without a window (the command line) gets no box from the shell: it answers the
// overwrite question itself and hears of every failure.
//
// Two cases never reach the shell, because it would do something else than asked rather than
// fail: a path that does not exist (the program reports it, as on Linux, instead of the shell's
// box about an unreadable source), and a copy onto a folder, which the shell would turn into a
// copy inside that folder.
//
// Nor does any path the shell cannot take: it reads plain paths only, in buffers of MAX_PATH
// characters (Windows refuses longer ones, Wine overruns its buffers), and it deletes a folder by
// entering every folder inside, links included (Wine's shell then deletes what a link leads to).
// A copy whose source or destination is beyond the limit, and the deletion of such a path or of
// a folder holding a longer path or a link, is done through the file API instead, with the same
// outcome: the copy asks the program's own overwrite question, the deletion is permanent and
// asks nothing, and every failure is reported with the same texts the program gives for the
// shell's failures.
#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/fileops/permanent_removal_win32.h"
#include "platform/fileops/shell_operation_win32.h"
#include "platform/fileops/shell_reach_win32.h"
#include "platform/fileops/system_error_win32.h"
#include "platform/fileops/tree_scope_win32.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

// A GetLastError() value as an error code.
std::error_code SystemError(int error) {
  return {error, std::system_category()};
}

// The error of a failed shell operation. The shell returns the system's error numbers, or for
// a few old cases numbers of its own, which then read as the system's "failure" text.
std::error_code ShellError(int result) {
  return SystemError(result != 0 ? result : platform::win32_error::kGenFailure);
}

// The reason of a failed shell operation: the file API's for the same entry where it finds one,
// the shell's own number otherwise.
template <typename Refusal>
std::error_code ShellFailure(int result, Refusal refusal) {
  if (const std::error_code reason = refusal())
    return reason;
  return ShellError(result);
}

bool ShellCanTake(const std::string& path) {
  return platform::PlainPathLength(path) <= platform::kShellPathLimit;
}

// Whether the shell may delete `path` whole: the path within its limit and, for a folder, every
// path inside too, with no link inside that it would follow. A folder link given itself is
// never handed to it either.
bool ShellCanDelete(const std::string& path) {
  if (!ShellCanTake(path))
    return false;
  // The entry itself: with its final delimiter, a link would be read as what it leads to.
  const std::string entry = platform::ExcludeTrailingPathDelimiter(path);
  if (platform::IsFolderEntry(entry))
    return platform::SurveyFolderTree(entry, platform::kShellPathLimit).Plain();
  return !platform::DirectoryExists(entry);  // a folder that is no folder entry: a folder link
}

// The deletion the shell cannot be asked for: every entry that stays is reported.
bool DeleteThroughFileApi(core::FileOpsDialogue& view, const std::string& path) {
  return platform::RemovePermanently(path, [&view](const std::string& failed, std::error_code e) {
    view.ReportFileError(RemovalFailureText(failed, e));
  });
}

// The copy the shell cannot be asked for, through the same steps as a copy on Linux: the copy
// waits under a free name beside the destination and takes its name only once complete, so
// that a failure leaves an existing destination as it was and no part of the copy.
CopyOutcome CopyThroughFileApi(core::FileOpsDialogue& view, const std::string& source,
                               const platform::EntryStatus& source_status, FolderAtHand& folder,
                               const std::string& dest, bool replacing) {
  if (replacing && !view.ConfirmOverwrite(dest))
    return CopyOutcome::kDeclined;
  const platform::FileError error = CopyBesideThenRename(
      source, source_status, folder, platform::ExtractFileName(dest), replacing);
  if (!error)
    return CopyOutcome::kCopied;
  view.ReportFileError(core::texts::CannotCopy(source, dest, core::FileErrorReason(error)));
  return CopyOutcome::kFailed;
}

}  // namespace

bool ShellDeletePath(core::FileOpsDialogue& view, const std::string& path,
                     const platform::TreeScope& scope, platform::Removal what) {
  // A folder on the way swapped for a link that leads out of the tree: nothing is touched.
  if (const std::error_code outside = platform::CheckBeneath(scope, path); outside) {
    view.ReportFileError(RemovalFailureText(path, outside));
    return false;
  }
  if (!platform::EntryExists(path)) {
    view.ReportFileError(
        RemovalFailureText(path, SystemError(platform::win32_error::kFileNotFound)));
    return false;
  }
  // The shell would take a folder whole: a file that a folder has replaced is left alone.
  if (what == platform::Removal::kFileOnly && platform::IsFolderEntry(path)) {
    view.ReportFileError(RemovalFailureText(path, platform::FileErrc::kNowAFolder));
    return false;
  }
  if (!ShellCanDelete(path))
    return DeleteThroughFileApi(view, path);
  // With boxes, the shell reports its own failures; without, the view hears of them.
  const bool boxes = view.SystemDialogsAllowed();
  const platform::ShellResult done = platform::ShellDelete(path, boxes);
  const bool gone = !platform::EntryExists(path);
  if (!boxes && !gone)
    view.ReportFileError(RemovalFailureText(
        path, ShellFailure(done.result, [&] { return platform::DeleteRefusal(path); })));
  return gone;
}

CopyOutcome SystemCopyFile(core::FileOpsDialogue& view, const std::string& source,
                           const platform::EntryStatus& source_status, FolderAtHand& folder,
                           const std::string& dest, const platform::EntryStatus& dest_status) {
  const auto fail = [&](std::error_code error) {
    view.ReportFileError(core::texts::CannotCopy(source, dest, core::FileErrorReason(error)));
    return CopyOutcome::kFailed;
  };
  if (!source_status.Exists() || source_status.LeadsToFolder())
    return fail(SystemError(platform::win32_error::kFileNotFound));
  // The folder was checked beneath the root as it was resolved.
  if (const std::error_code outside = folder.error(); outside)
    return fail(outside);
  if (dest_status.LeadsToFolder())
    return fail(platform::FileErrc::kIsAFolder);
  const bool replacing = dest_status.Exists();
  if (!ShellCanTake(source) || !ShellCanTake(dest))
    return CopyThroughFileApi(view, source, source_status, folder, dest, replacing);
  const bool boxes = view.SystemDialogsAllowed();
  if (!boxes && replacing && !view.ConfirmOverwrite(dest))
    return CopyOutcome::kDeclined;
  const platform::ShellResult done = platform::ShellCopy(source, dest, boxes);
  if (done.result != 0 || done.aborted || !platform::FileExists(dest)) {
    if (boxes)
      return replacing && platform::FileExists(dest) ? CopyOutcome::kDeclined
                                                     : CopyOutcome::kFailed;
    view.ReportFileError(
        core::texts::CannotCopy(source, dest, core::FileErrorReason(ShellFailure(done.result, [&] {
                                  return platform::CopyRefusal(source, dest);
                                }))));
    return CopyOutcome::kFailed;
  }
  return CopyOutcome::kCopied;
}

}  // namespace oxl::fileops
