// File system questions on the wide API, so that any name can be reached,
// and in the extended-length form, so that a path of any length the file system allows can.
#include <windows.h>

#include "platform/fileops/file_system.h"
#include "platform/text/system_path_win32.h"

namespace oxl::platform {

namespace {

DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(SystemPath(path).c_str());
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES && !path.empty() &&
      ::GetLastError() == ERROR_SHARING_VIOLATION) {
    // A file held open without sharing (a page file, a locked database) refuses its attributes
    // but still shows in its folder's listing.
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileExW(SystemPath(path).c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
      return false;
    ::FindClose(find);
    attributes = data.dwFileAttributes;
  }
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace oxl::platform
