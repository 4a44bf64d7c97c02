#include "platform/fileops/shell_reach_win32.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"
#include "platform/walk/folder_names_win32.h"

namespace oxl::platform {

namespace {

bool IsFullPath(const std::wstring& path) {
  const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // "C:\a" counts as full; "C:a" depends on that drive's current folder, so its length has to be
  // asked of the system.
  return (path.size() >= 3 && path[1] == L':' && slash(path[2])) ||
         (path.size() >= 2 && slash(path[0]) && slash(path[1]));
}

}  // namespace

std::size_t PlainPathLength(const std::string& path) {
  const std::wstring plain = Wide(ExcludeTrailingPathDelimiter(path));
  if (plain.empty() || IsFullPath(plain))
    return plain.size();
  // The length asked for includes the final NUL.
  const DWORD full = ::GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr);
  return full > 1 ? full - 1 : plain.size();
}

FolderTreeReach SurveyFolderTree(const std::string& folder, std::size_t limit) {
  FolderTreeReach reach;
  const std::size_t top_length = PlainPathLength(folder);
  if (top_length > limit) {
    reach.beyond_limit = true;
    return reach;
  }
  // Folders still to read: their path for the file API and the length of their plain path.
  std::vector<std::pair<std::wstring, std::size_t>> pending;
  pending.emplace_back(SystemPath(ExcludeTrailingPathDelimiter(folder)), top_length);
  std::vector<FolderName> names;
  while (!pending.empty()) {
    // Moved out into a local pair, since the emplace_back below may reallocate the vector while
    // path is still in use.
    const auto [path, length] = std::move(pending.back());
    pending.pop_back();
    // A folder that cannot be read is skipped and sets no flag.
    if (ReadFolderNames(path, names) != 0)
      continue;
    for (FolderName& entry : names) {
      // The 1 is the delimiter: a folder of 200 characters holding a name of 59 gives 260, beyond
      // a limit of 259.
      const std::size_t entry_length = length + 1 + entry.name.size();
      if (entry_length > limit) {
        reach.beyond_limit = true;
        return reach;
      }
      if (entry.IsLink()) {
        reach.holds_link = true;
        return reach;
      }
      if (entry.IsFolder())
        pending.emplace_back(path + L'\\' + entry.name, entry_length);
    }
  }
  return reach;
}

bool ShellCanTake(const std::string& path) {
  return PlainPathLength(path) <= kShellPathLimit;
}

bool ShellCanDelete(const std::string& path) {
  if (!ShellCanTake(path))
    return false;
  // The entry itself: with its final delimiter, a link would be read as what it leads to.
  const std::string entry = ExcludeTrailingPathDelimiter(path);
  if (IsFolderEntry(entry))
    return SurveyFolderTree(entry, kShellPathLimit).Plain();
  return !DirectoryExists(entry);  // a folder that is no folder entry: a folder link
}

}  // namespace oxl::platform
