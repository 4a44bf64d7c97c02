// How one file is copied on this system: by the system's own copy, where it has one that the
// program hands copies to, or by the program's own through the file API (fileops/into_place.h).
//
// Linux has no system copy: every copy is the program's own, made beside the destination and
// renamed onto its name once complete (system_copy_posix.cpp). Windows has the shell's, FO_COPY
// with FOF_SILENT only (shell_operation_win32.h), used while it can take both paths
// (shell_reach_win32.h) and, over an existing file, only on a local drive: the shell overwrites
// a file where it stands, and on a share's client may remove it first (system_copy_win32.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_ops.h"

namespace oxl::platform {

enum class CopyRoute {
  kSystem,            // the system's own copy: CopyThroughSystem
  kBesideThenRename,  // the program's copy waits beside the destination, then takes its name
  kOntoFreeName,      // the program's copy straight onto the free name: CopyOntoFreeName
};

// The route of a copy of `source` onto `dest`, over an existing file when `replacing`;
// `on_local_drive`: the destination's folder is on a file system known to be local.
CopyRoute RouteOfCopy(const std::string& source, const std::string& dest, bool replacing,
                      bool on_local_drive);

// The program's own route, where the system's copy is not used or gave up.
CopyRoute ProgramCopyRoute(bool replacing);

// True when a file copied onto the name of the entry `dest` cannot take its place: a folder, and
// on Windows a folder link too, which the system takes for the folder itself. On Linux the copy
// takes the place of a link to a folder, never of what it leads to.
bool CopyCannotReplace(const EntryStatus& dest);

struct SystemCopyResult {
  enum class Outcome {
    kCopied,       // `dest` holds a complete copy
    kDeclined,     // the user kept the existing file, in the system's question or the program's
    kFailedShown,  // the copy failed, and the system showed it in a box of its own
    kGaveUp,       // the system gave up without a word: the program makes the copy
  };
  Outcome outcome = Outcome::kGaveUp;
  bool over_file = false;  // kGaveUp: a file stands at `dest`, which the program's copy replaces
};

// The system's copy (kSystem) of `source` onto `dest`, over an existing file when `replacing`.
// With `boxes` the system asks its own overwrite question and shows its own failures; without,
// `confirm_overwrite` is asked first over an existing file and the system shows nothing.
SystemCopyResult CopyThroughSystem(const std::string& source, const std::string& dest,
                                   bool replacing, bool boxes,
                                   const std::function<bool()>& confirm_overwrite);

// The program's copy onto a free name (kOntoFreeName), for paths of any length: an entry that
// took the name meanwhile is kept and the copy fails; whatever a failed copy wrote is removed.
[[nodiscard]] FileError CopyOntoFreeName(const std::string& source, const std::string& dest);

}  // namespace oxl::platform
