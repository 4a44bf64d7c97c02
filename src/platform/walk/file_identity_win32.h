// What a path leads to on Windows, whatever its spelling: the volume and the file index, which
// stay the same through links, letter case and short names.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace oxl::platform {

struct FileIdentity {
  DWORD volume;
  DWORD index_high;
  DWORD index_low;
  bool operator==(const FileIdentity&) const = default;
};

// The file or folder at the end of `path`, links followed (or the link itself, without
// `follow_links`); nothing when it cannot be opened. `path` is given as the file API takes it:
// SystemPath (system_path_win32.h) for a full path of any length.
std::optional<FileIdentity> IdentifyPath(const std::wstring& path, bool follow_links = true);

// What the file system tells of the file or folder at the end of `path` through a handle of its
// own (identity, times, size), links followed unless `follow_links` is false.
std::optional<BY_HANDLE_FILE_INFORMATION> PathInformation(const std::wstring& path,
                                                          bool follow_links = true);

}  // namespace oxl::platform
