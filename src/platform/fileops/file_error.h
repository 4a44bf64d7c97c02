// How a failed file operation says why: a std::error_code of the right category, made once
// where the failure happens. The system's own numbers keep their category (errno values as
// generic errors, GetLastError() values as system errors on Windows); the program's own cases
// below have a small category of their own. The French reason for any of them comes from
// core/error_reason.h.
#pragma once

#include <system_error>

namespace oxl::platform {

enum class FileErrc {
  kNotARegularFile = 1,  // the source is neither a regular file nor a link (a device, a pipe...)
  kRootNotRemovable,     // the root of the file system is never deleted
  kOutsideTree,          // the path is not below the tree's root, or a link on it leads out
  kNowAFolder,           // a file was to be removed, and a folder stands at its path now
  kMountPoint,           // a folder being removed holds the mount point of another file system
  kIsAFolder,            // an operation on files was given a folder
  kRootMoved,            // the search's root is no longer the folder the search walked
  kLinkNotRemoved,       // a link could not be removed as itself; what it leads to is kept
  kSpellingTwins,        // the folder holds two spellings of the name that its client may mix up
  kFolderMoved,          // the entry's folder was moved or replaced while the command ran
};

const std::error_category& ProgramErrorCategory();

inline std::error_code make_error_code(FileErrc e) {
  return {static_cast<int>(e), ProgramErrorCategory()};
}

// An errno value as an error code.
inline std::error_code ErrnoError(int error) {
  return {error, std::generic_category()};
}

}  // namespace oxl::platform

template <>
struct std::is_error_code_enum<oxl::platform::FileErrc> : std::true_type {};
