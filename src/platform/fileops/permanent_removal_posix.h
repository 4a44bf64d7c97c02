// Permanent removal on Linux, by folder handles: a file or a link itself (never what it points
// to), or a folder with everything it holds, one folder open at a time and without recursion,
// so that neither the depth of a tree nor the length of its paths has a limit. It never leaves
// the file system it started on. (On Windows the shell removes: fileops/shell_file_ops_win32.)
#pragma once

#include <functional>
#include <string>

#include "platform/fileops/file_ops.h"

namespace oxl::platform {

// Removes `path` permanently. A folder of the user's own whose permission bits forbid the
// removal is opened up first, as a forced delete would. A folder inside that is the mount point
// of another file system is left in place (FileErrc::kMountPoint). Every entry that cannot be
// removed is passed to `failed` and the removal goes on with the rest. True when `path` no
// longer exists at the end.
using RemovalFailure = std::function<void(const std::string& path, std::error_code error)>;
bool RemovePermanently(const std::string& path, const RemovalFailure& failed,
                       Removal what = Removal::kAnything,
                       const TreeScope& scope = TreeScope::Anywhere());

}  // namespace oxl::platform
