/*
 * Answers file and folder questions with stat, and builds a missing folder chain by recursing to
 * the parent before each mkdir.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/fileops/file_system.h"
#include "platform/text/path.h"

namespace oxl::platform {

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  if (path.empty())
    return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode);
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty())
    return false;
  const std::string folder = ExcludeTrailingPathDelimiter(path);
  if (DirectoryExists(folder))
    return true;
  const std::string parent = ExtractFileDir(folder);
  if (!parent.empty() && parent != folder && !ForceDirectories(parent))
    return false;
  // EEXIST passes only if a folder now stands there: one created by another process in the
  // meantime counts as success, a file of that name does not.
  return ::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(folder));
}

}  // namespace oxl::platform
