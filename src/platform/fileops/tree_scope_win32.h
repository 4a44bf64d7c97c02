// How the Windows file operations keep to a TreeScope. Windows acts on paths, not on open
// folders: before each change the path is checked beneath the scope's root (CheckBeneath: every
// folder on the way a plain folder or a link that stays inside the tree) and its folder against
// the one the search walked (CheckFolderBeforeChange), and only then acted on by its path. On
// Windows the check and the action are two steps: a folder on the way replaced between them (by
// a link that leads out, or by another folder) is not seen, where Linux, which acts through the
// folder it resolved, cannot be led astray so (tree_scope_posix.h).
#pragma once

#include <optional>
#include <string>

#include "platform/fileops/file_error.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::platform {

// Empty when `path` lies beneath the scope's root: its text begins with the root's, no part of it
// is "." or "..", and each folder on the way from the root to its last part is a plain folder or
// a link (a reparse point) that leads inside the root's tree, judged by file identity: the root
// is met on the way up from where the link leads. kOutsideTree otherwise. The last part itself is
// not followed: a link there is acted on as itself. A folder on the way that does not exist
// passes: the action then fails on it and reports what it finds. Always empty for
// TreeScope::Anywhere().
[[nodiscard]] std::error_code CheckBeneath(const TreeScope& scope, const std::string& path);

// True when `path` lies on a local drive of this machine: a share, by its UNC name or through a
// network drive, may be reached through any client.
bool OnLocalDrive(const std::string& path);

// True when the identity of `path` is one a Linux share client made up, under Wine: a client such
// as smbnetfs makes up another for the same folder once the kernel has forgotten the first, so
// it tells nothing of which of the server's folders the path leads to.
bool IdentityMadeUpUnderWine(const std::string& path);

// The stamp of the folder `folder` (a path) now: its identity (none where it is made up under
// Wine) and its last write time, through a handle of its own.
std::optional<FolderStamp> FolderStampNow(const std::string& folder);

// Empty while the folder that vouches for `folder` (path with its delimiter) shows what it should
// (folder_watch.h): off the local drives its last write time too, since a share's client may
// make its identity up. kFolderMoved otherwise. Under Wine the times come from the attributes
// the Linux kernel keeps for a while (FUSE: a second by default): a folder the server replaced
// within that time is not seen at once.
[[nodiscard]] FileError CheckFolderBeforeChange(const TreeScope& scope, const std::string& folder);
// After a change of the command's own in `folder`: what it shows now is what it should show.
void AfterOwnChange(const TreeScope& scope, const std::string& folder);

}  // namespace oxl::platform
