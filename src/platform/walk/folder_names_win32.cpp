/*
 * Lists one folder through a single find handle, copying each name with its attributes, and turns
 * the two errors that only mean there is nothing more to list into 0.
 */
#include "platform/walk/folder_names_win32.h"

namespace oxl::platform {

DWORD ReadFolderNames(const std::wstring& folder, std::vector<FolderName>& out) {
  out.clear();
  std::wstring pattern = folder;
  if (pattern.empty() || pattern.back() != L'\\')
    pattern.push_back(L'\\');
  pattern.push_back(L'*');
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
  }
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    out.push_back({std::wstring(name), data.dwFileAttributes});
  } while (::FindNextFileW(find, &data));
  // Read before FindClose, which may change the last error; on a real failure `out` keeps the
  // entries found so far.
  const DWORD error = ::GetLastError();
  ::FindClose(find);
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

}  // namespace oxl::platform
