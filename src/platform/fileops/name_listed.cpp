/*
 * Looks for the path's last name among the names listed beside it, ignoring case; a listing that
 * fails gives false, the same answer as a name that is not there.
 */
#include <string>
#include <vector>

#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"

namespace oxl::platform {

bool NameListed(const std::string& path, const TreeScope& scope) {
  std::vector<std::string> names;
  if (const FileError unread = ListNamesBeside(path, names, scope); unread)
    return false;
  const std::string wanted = AnsiUpperCase(ExtractFileName(ExcludeTrailingPathDelimiter(path)));
  for (const std::string& name : names) {
    if (AnsiUpperCase(name) == wanted)
      return true;
  }
  return false;
}

}  // namespace oxl::platform
