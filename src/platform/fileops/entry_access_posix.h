// What the Linux file operations share: status and opening of paths of any length, and renames
// that refuse to replace where asked, also on file systems without the atomic form.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_error.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope.h"
#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

// The status of the entry `name` of the open folder `folder`: one query, and a second one for a
// link, to learn where it leads.
EntryStatus StatAt(int folder, const char* name);

// The names the open folder `folder` lists (never "." or ".."). A folder open for reading
// (`readable`) and never read yet is read through that handle; otherwise it is opened for
// reading again.
[[nodiscard]] FileError ListFolderAt(int folder, bool readable, std::vector<std::string>& names);

// True when the open folder `folder` lists `name`, in any letter case.
bool NameListedAt(int folder, const std::string& name);

// lstat (or stat, with `follow`) of a path of any length.
bool StatPath(const std::string& path, struct stat& st, bool follow);

// Opens a file of any path length for reading, without following a last link.
[[nodiscard]] std::error_code OpenForReading(const std::string& path, UniqueFd& fd);

// renameat, or with `replace` false its form that never replaces an existing entry.
[[nodiscard]] std::error_code Rename(int from_fd, const char* from, int to_fd, const char* to,
                                     bool replace);

// Gives the complete copy waiting as `waiting` in `folder` the name `name`, replacing an existing
// entry only with `replace`. Some file systems (SMB clients, sshfs) carry out a rename over a
// file as a removal then a rename; when the second step fails, the name is found empty and the
// copy takes it then. On failure the waiting copy is removed only while `name` still holds an
// entry: otherwise it stays, the only file left under either name.
// The folder's listing tells whether the name is still held.
[[nodiscard]] std::error_code RenameIntoPlace(int folder, const char* waiting, const char* name,
                                              bool replace);

// CopyIntoPlace (file_ops.h) of `source`, whose status is `source_status`, to the entry `name` of
// the open folder `folder`; `temporary` is a free name of that folder, or empty.
[[nodiscard]] std::error_code CopyIntoFolder(const std::string& source,
                                             const EntryStatus& source_status, int folder,
                                             const std::string& name, const CopyRequest& request,
                                             const std::string& temporary);

}  // namespace oxl::platform
