// PLACEHOLDER, TO BE REPLACED by the Windows file operations (platform/file_ops.h): it only keeps
// the Windows build linking. Every operation fails with ERROR_CALL_NOT_IMPLEMENTED.
#include <windows.h>

#include "platform/file_ops.h"

namespace oxl::platform {

std::string FileErrorReason(FileError error) {
  return "erreur système n° " + std::to_string(error);
}

bool EntryExists(const std::string&) {
  return false;
}

bool IsFolderEntry(const std::string&) {
  return false;
}

bool SameFile(const std::string&, const std::string&) {
  return false;
}

FileError RenameEntry(const std::string&, const std::string&, bool) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

FileError RemoveFile(const std::string&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

FileError CopyToNewEntry(const std::string&, const std::string&) {
  return ERROR_CALL_NOT_IMPLEMENTED;
}

bool RemovePermanently(const std::string& path, const RemovalFailure& failed) {
  failed(path, ERROR_CALL_NOT_IMPLEMENTED);
  return false;
}

}  // namespace oxl::platform
