/*
 * Resolves a folder by opening it and asking the handle for its final path, then tells by prefix
 * whether one such path lies at or below another; both sides must come from the same resolution to
 * be comparable.
 */
#include "platform/walk/folder_place_win32.h"

#include <windows.h>

#include <vector>

namespace oxl::platform {

std::optional<std::wstring> ResolvedFolderPath(const std::wstring& system_path) {
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder; without FILE_FLAG_OPEN_REPARSE_POINT the open
  // goes through every link to what it leads to.
  const HANDLE folder = ::CreateFileW(system_path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD length = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    length = ::GetFinalPathNameByHandleW(folder, buffer.data(), static_cast<DWORD>(buffer.size()),
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // A failed call returns 0, which also leaves the loop and is turned away below.
    if (length < buffer.size())
      break;
    buffer.resize(length + 1);  // too small: `length` is the size needed
  }
  ::CloseHandle(folder);
  if (length == 0 || length >= buffer.size())
    return std::nullopt;
  std::wstring path(buffer.data(), length);
  // A drive's root comes back with its final delimiter: `\\?\C:\` becomes `\\?\C:`, so that paths
  // below it have the delimiter right after the prefix.
  while (path.size() > 1 && path.back() == L'\\')
    path.pop_back();
  return path;
}

bool LiesWithin(const std::wstring& resolved, const std::wstring& root) {
  if (resolved.size() < root.size())
    return false;
  if (::CompareStringOrdinal(resolved.data(), static_cast<int>(root.size()), root.data(),
                             static_cast<int>(root.size()), TRUE) != CSTR_EQUAL) {
    return false;
  }
  // An equal prefix is not enough: with root `C:\ab`, `C:\abc` has `c` at index 5 and is refused,
  // while `C:\ab\c` has the delimiter there.
  return resolved.size() == root.size() || resolved[root.size()] == L'\\' ||
         (!root.empty() && root.back() == L'\\');
}

}  // namespace oxl::platform
