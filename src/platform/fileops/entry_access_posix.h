// What the Linux file operations share: status and opening of paths of any length, and renames
// that refuse to replace where asked, also on file systems without the atomic form.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/fileops/file_error.h"
#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

// lstat (or stat, with `follow`) of a path of any length.
bool StatPath(const std::string& path, struct stat& st, bool follow);

// Opens a file of any path length for reading, without following a last link.
std::error_code OpenForReading(const std::string& path, UniqueFd& fd);

// renameat, or with `replace` false its form that never replaces an existing entry.
std::error_code Rename(int from_fd, const char* from, int to_fd, const char* to, bool replace);

}  // namespace oxl::platform
