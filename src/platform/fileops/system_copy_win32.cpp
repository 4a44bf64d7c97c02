// The Windows copy: the shell's where it can take the copy, the file API's where it cannot or
// gave up. Wine's shell reports a failed copy as cancelled by the user and drops the file API's
// error (shell_operation_win32.h): what the copy left is looked at, never the shell's word.
#include "platform/fileops/system_copy.h"

#include "platform/fileops/file_system.h"
#include "platform/fileops/shell_operation_win32.h"
#include "platform/fileops/shell_reach_win32.h"

namespace oxl::platform {

CopyRoute RouteOfCopy(const std::string& source, const std::string& dest, bool replacing,
                      bool on_local_drive) {
  // The shell overwrites a file where it stands, and on a share's client may remove it first:
  // over an existing file on a share, the copy takes the file API's steps, which set the old
  // file aside before the copy takes its name.
  if (!ShellCanTake(source) || !ShellCanTake(dest) || (replacing && !on_local_drive))
    return ProgramCopyRoute(replacing);
  return CopyRoute::kSystem;
}

// Onto a free name the program's copy is the shell's own, straight onto the name: some clients
// of a share refuse every rename.
CopyRoute ProgramCopyRoute(bool replacing) {
  return replacing ? CopyRoute::kBesideThenRename : CopyRoute::kOntoFreeName;
}

// A folder link is one whatever it leads to now, as the shell and the file API take it; and the
// shell would turn a copy onto a folder into a copy inside that folder.
bool CopyCannotReplace(const EntryStatus& dest) {
  return dest.LeadsToFolder();
}

SystemCopyResult CopyThroughSystem(const std::string& source, const std::string& dest,
                                   bool replacing, bool boxes,
                                   const std::function<bool()>& confirm_overwrite) {
  using Outcome = SystemCopyResult::Outcome;
  if (!boxes && replacing && !confirm_overwrite())
    return {Outcome::kDeclined};
  const ShellResult done = ShellCopy(source, dest, boxes);
  if (done.result == 0 && !done.aborted && FileExists(dest))
    return {Outcome::kCopied};
  // With boxes the shell asked and showed what it met: a file still there was kept by the user.
  if (boxes)
    return {replacing && FileExists(dest) ? Outcome::kDeclined : Outcome::kFailedShown};
  // No question was asked: the shell gave up on its own, and only the file API says why.
  return {Outcome::kGaveUp, replacing && FileExists(dest)};
}

}  // namespace oxl::platform
