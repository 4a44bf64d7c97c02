// The Windows removal (permanent_removal.h): the shell's delete, FO_DELETE with
// FOF_NOCONFIRMATION only (shell_operation_win32.h), where the shell can take the path
// (shell_reach_win32.h); the file API for what it cannot take and for what it left behind, whose
// errors are the reasons reported, since the shell's own return names none. Wine's shell may
// report done a file that stays on a share: what stays is looked at, never the shell's word.
#include "platform/fileops/entry_status.h"
#include "platform/fileops/permanent_removal.h"
#include "platform/fileops/permanent_removal_win32.h"
#include "platform/fileops/shell_operation_win32.h"
#include "platform/fileops/shell_reach_win32.h"
#include "platform/fileops/system_error_win32.h"
#include "platform/fileops/tree_scope_win32.h"
#include "platform/text/path.h"

namespace oxl::platform {

// Windows acts on paths: each check below and the removal after it are two steps, and a folder
// replaced between them is not seen (tree_scope_win32.h).
bool RemovePermanently(const std::string& path, const RemovalFailure& failed, Removal what,
                       const TreeScope& scope, bool system_boxes) {
  // A folder on the way swapped for a link that leads out of the tree: nothing is touched.
  if (const FileError outside = CheckBeneath(scope, path); outside) {
    failed(path, outside);
    return false;
  }
  // The program reports a missing path itself, as on Linux, rather than the shell's box about an
  // unreadable source.
  if (!EntryExists(path)) {
    failed(path, {win32_error::kFileNotFound, std::system_category()});
    return false;
  }
  // Its folder no longer the one the search walked: nothing is touched there.
  const std::string folder = ExtractFilePath(ExcludeTrailingPathDelimiter(path));
  if (const FileError moved = CheckFolderBeforeChange(scope, folder); moved) {
    failed(path, moved);
    return false;
  }
  struct RecordAfter {
    const TreeScope& scope;
    const std::string& folder;
    ~RecordAfter() { AfterOwnChange(scope, folder); }
  } record_after{scope, folder};
  // The shell would take a folder whole: a file that a folder has replaced is left alone.
  if (what == Removal::kFileOnly && IsFolderEntry(path)) {
    failed(path, FileErrc::kNowAFolder);
    return false;
  }
  if (!ShellCanDelete(path))
    return RemoveThroughFileApi(path, failed);
  const ShellResult done = ShellDelete(path, system_boxes);
  if (!EntryExists(path))
    return true;
  // With boxes, a failure that the shell saw it has shown itself; what it reported done and left
  // (a file that a share's client kept), and without boxes whatever stays, the file API finishes,
  // reporting the reason of each entry that stays.
  if (system_boxes && done.result != 0)
    return false;
  return RemoveThroughFileApi(path, failed);
}

}  // namespace oxl::platform
