// What the Linux file operations share: status and opening of paths of any length, and renames
// that refuse to replace where asked, also on file systems without the atomic form.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/fileops/file_error.h"
#include "platform/fileops/tree_scope.h"
#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

// lstat (or stat, with `follow`) of a path of any length.
bool StatPath(const std::string& path, struct stat& st, bool follow);

// Opens a file of any path length for reading, without following a last link.
std::error_code OpenForReading(const std::string& path, UniqueFd& fd);

// renameat, or with `replace` false its form that never replaces an existing entry.
std::error_code Rename(int from_fd, const char* from, int to_fd, const char* to, bool replace);

// Gives the complete copy waiting as `waiting` in `folder` the name `name`, replacing an existing
// entry only with `replace`. Some file systems (SMB clients, sshfs) carry out a rename over a
// file as a removal then a rename; when the second step fails, the name is found empty and the
// copy takes it then. On failure the waiting copy is removed only while `name` still holds an
// entry: otherwise it stays, the only file left under either name.
// `dest` is the path of `name`, whose folder's listing tells whether the name is still held.
std::error_code RenameIntoPlace(int folder, const char* waiting, const char* name, bool replace,
                                const std::string& dest, const TreeScope& scope);

}  // namespace oxl::platform
