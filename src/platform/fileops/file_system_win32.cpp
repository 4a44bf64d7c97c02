// On the wide API, so that any name can be reached, and in the extended-length form, so that a
// path of any length the file system allows can.
#include <windows.h>

#include "platform/fileops/file_system.h"
#include "platform/text/system_path_win32.h"

namespace oxl::platform {

// A file held open without sharing (a page file, a locked database) refuses its attributes but
// still shows in its folder's listing, with them.
bool HeldFileListed(const std::string& path) {
  if (path.empty())
    return false;
  const std::wstring system = SystemPath(path);
  if (::GetFileAttributesW(system.c_str()) != INVALID_FILE_ATTRIBUTES ||
      ::GetLastError() != ERROR_SHARING_VIOLATION) {
    return false;
  }
  WIN32_FIND_DATAW data;
  const HANDLE find =
      ::FindFirstFileExW(system.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE)
    return false;
  ::FindClose(find);
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace oxl::platform
