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
//
// Without boxes, what the shell leaves undone is finished through the file API, whose errors
// are the reasons reported: the shell's own return names none (shell_operation_win32.h). Wine's
// shell reports a failed copy as cancelled by the user, and its deletion may report done a file
// that stays on a share; neither ever reaches the report.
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

// The copy the shell cannot be asked for, or that it failed, through the file API. Onto a free
// name it is the shell's own copy, straight onto the name (some clients of a share refuse every
// rename); over an existing destination it goes through the same steps as a copy on Linux: the
// copy waits under a free name beside the destination and takes its name only once complete, so
// that a failure leaves the destination as it was and no part of the copy. The question is
// asked unless the user has answered it already (`asked`).
CopyOutcome CopyThroughFileApi(core::FileOpsDialogue& view, const std::string& source,
                               const platform::EntryStatus& source_status, FolderAtHand& folder,
                               const std::string& dest, bool replacing, bool asked) {
  if (replacing && !asked && !view.ConfirmOverwrite(dest))
    return CopyOutcome::kDeclined;
  const platform::FileError error =
      replacing ? CopyBesideThenRename(source, source_status, folder,
                                       platform::ExtractFileName(dest), true)
                : platform::CopyOntoFreeName(source, dest);
  folder.Changed();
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
  // Its folder no longer the one the search walked: nothing is touched there.
  const std::string folder =
      platform::ExtractFilePath(platform::ExcludeTrailingPathDelimiter(path));
  if (const std::error_code moved = platform::CheckFolderBeforeChange(scope, folder); moved) {
    view.ReportFileError(RemovalFailureText(path, moved));
    return false;
  }
  struct RecordAfter {
    const platform::TreeScope& scope;
    const std::string& folder;
    ~RecordAfter() { platform::AfterOwnChange(scope, folder); }
  } record_after{scope, folder};
  // The shell would take a folder whole: a file that a folder has replaced is left alone.
  if (what == platform::Removal::kFileOnly && platform::IsFolderEntry(path)) {
    view.ReportFileError(RemovalFailureText(path, platform::FileErrc::kNowAFolder));
    return false;
  }
  if (!ShellCanDelete(path))
    return DeleteThroughFileApi(view, path);
  const bool boxes = view.SystemDialogsAllowed();
  const platform::ShellResult done = platform::ShellDelete(path, boxes);
  if (!platform::EntryExists(path))
    return true;
  // With boxes, a failure that the shell saw it has shown itself; what it reported done and left
  // (a file that a share's client kept), and without boxes whatever stays, the file API finishes,
  // reporting the reason of each entry that stays.
  if (boxes && done.result != 0)
    return false;
  return DeleteThroughFileApi(view, path);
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
  // The shell overwrites a file where it stands, and on a share's client may remove it first:
  // over an existing file on a share, the copy takes the file API's steps, which set the old
  // file aside before the copy takes its name (fileops/into_place.h).
  if (!ShellCanTake(source) || !ShellCanTake(dest) ||
      (replacing && !folder.folder().OnKnownLocalFileSystem()))
    return CopyThroughFileApi(view, source, source_status, folder, dest, replacing, false);
  const bool boxes = view.SystemDialogsAllowed();
  if (!boxes && replacing && !view.ConfirmOverwrite(dest))
    return CopyOutcome::kDeclined;
  const platform::ShellResult done = platform::ShellCopy(source, dest, boxes);
  if (done.result == 0 && !done.aborted && platform::FileExists(dest))
    return CopyOutcome::kCopied;
  if (boxes)
    return replacing && platform::FileExists(dest) ? CopyOutcome::kDeclined : CopyOutcome::kFailed;
  // No question was asked: the shell gave up on its own, and only the file API says why. It makes
  // the same copy, which either completes or fails with the system's reason.
  folder.Changed();
  return CopyThroughFileApi(view, source, source_status, folder, dest,
                            replacing && platform::FileExists(dest), true);
}

}  // namespace oxl::fileops
