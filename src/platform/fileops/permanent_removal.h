// Permanent removal of a file, a link itself (never what it leads to) or a folder with everything
// it holds, checked beneath the tree's root first and never leaving it.
//
// Linux (permanent_removal_posix.cpp) removes by folder handles, one folder open at a time and
// without recursion, so that neither the depth of a tree nor the length of its paths has a limit;
// it never leaves the file system it started on. Windows (shell_removal_win32.cpp) hands the path
// to the shell's delete (shell_operation_win32.h) where the shell can take it
// (shell_reach_win32.h), and removes through the file API what the shell cannot take or left
// behind (permanent_removal_win32.h).
#pragma once

#include <functional>
#include <string>
#include <system_error>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::platform {

// Told of each entry that a removal could not remove, and why.
using RemovalFailure = std::function<void(const std::string& path, std::error_code error)>;

// Removes `path` permanently, without a question: a file, a link itself or, unless `what` says
// kFileOnly, a folder with everything in it (a folder entry may end with the delimiter); a file
// that a folder has replaced is then left alone (FileErrc::kNowAFolder). A link met inside is
// removed as itself, never entered. Linux: a folder of the user's own whose permission bits
// forbid the removal is opened up first, as a forced delete would, and a folder inside that is
// the mount point of another file system is left in place (FileErrc::kMountPoint). Windows:
// read-only files and folders go as any other, as the shell's delete without questions removes
// them. Every entry that cannot be
// removed is passed to `failed` and the removal goes on with the rest; a folder left because
// something inside it stayed is not reported again. True when `path` no longer exists at the end.
//
// `system_boxes`: the system's own removal may show its own error boxes (Windows: the shell's);
// a failure it showed is then not passed to `failed`. Linux has none.
bool RemovePermanently(const std::string& path, const RemovalFailure& failed,
                       Removal what = Removal::kAnything,
                       const TreeScope& scope = TreeScope::Anywhere(), bool system_boxes = false);

}  // namespace oxl::platform
