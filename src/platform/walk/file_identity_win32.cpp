/*
 * Turns a path into what the file system records about its target, through a handle that is opened
 * and closed within the call; a failed open or query gives an empty result, which IdentifyPath
 * passes on.
 */
#include "platform/walk/file_identity_win32.h"

namespace oxl::platform {

std::optional<FileIdentity> IdentifyPath(const std::wstring& path, bool follow_links) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> info = PathInformation(path, follow_links);
  if (!info)
    return std::nullopt;
  // File indexes are unique only within one volume, so the serial number goes with both halves.
  return FileIdentity{info->dwVolumeSerialNumber, info->nFileIndexHigh, info->nFileIndexLow};
}

std::optional<BY_HANDLE_FILE_INFORMATION> PathInformation(const std::wstring& path,
                                                          bool follow_links) {
  // Backup semantics let the same call open folders; no access right is asked for.
  const HANDLE handle = ::CreateFileW(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
      nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  // Kept in a flag so that the handle is closed on failure too.
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (!known)
    return std::nullopt;
  return info;
}

}  // namespace oxl::platform
