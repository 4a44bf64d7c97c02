#include "platform/fileops/permanent_removal_win32.h"

#include <windows.h>

#include <vector>

#include "platform/fileops/file_error.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"
#include "platform/walk/folder_names_win32.h"

namespace oxl::platform {

namespace {

[[nodiscard]] std::error_code SystemError(DWORD error) {
  return {static_cast<int>(error == 0 ? ERROR_GEN_FAILURE : error), std::system_category()};
}

// Why an entry stayed. A link that stays is named as a link: the system's "folder not empty"
// (Wine says so of a Unix link, whose removal it carries out on what the link leads to) would
// speak of a folder that was never to be emptied.
[[nodiscard]] std::error_code Failure(DWORD attributes, DWORD error) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && error == ERROR_DIR_NOT_EMPTY)
    return FileErrc::kLinkNotRemoved;
  return SystemError(error);
}

bool Gone(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// How often a removal that the system reported done is tried again while the entry stays, and
// the pause before each new try.
constexpr int kRemovalAttempts = 30;
constexpr DWORD kRemovalPauseMs = 100;

// Whether the entry `path` is gone: no status, for want of the name.
bool NoLongerThere(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && Gone(::GetLastError());
}

// Removes one entry that is not entered: a file, a file link, or a folder link (a link is removed
// as a folder entry, which removes the link and not what it leads to). A read-only attribute
// is lifted first and put back if the entry stays. 0 or the system's error.
//
// Wine removes an entry once its last handle is closed, after the call has reported success, and
// never learns whether that removal failed: a share's client (smbnetfs) refuses it now and then,
// while it still holds the file that was just closed, and the entry stays for good. A removal
// reported done is therefore checked, and made again while the entry stays; one that stays
// through every try is reported as held by another program.
DWORD RemoveEntry(const std::wstring& path, DWORD attributes) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only)
    ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DWORD error = ERROR_SHARING_VIOLATION;
  for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
    if (attempt > 0)
      ::Sleep(kRemovalPauseMs);
    const bool removed =
        folder ? ::RemoveDirectoryW(path.c_str()) != 0 : ::DeleteFileW(path.c_str()) != 0;
    if (!removed) {
      error = ::GetLastError();
      break;
    }
    if (NoLongerThere(path))
      return 0;
    error = ERROR_SHARING_VIOLATION;
  }
  if (Gone(error))
    return 0;
  if (read_only)
    ::SetFileAttributesW(path.c_str(), attributes);
  return error;
}

// Removes a folder tree depth first: each level lists its folder once, removes its files and
// links at once and keeps its subfolders, which are entered one after another; a folder is
// removed once everything in it is.
class FolderTreeRemoval {
 public:
  explicit FolderTreeRemoval(const RemovalFailure& failed) : failed_(failed) {}

  bool Remove(std::wstring top, std::string shown, DWORD attributes) {
    Enter(std::move(top), std::move(shown), attributes);
    bool top_removed = false;
    while (!levels_.empty()) {
      Level& level = levels_.back();
      if (!level.subfolders.empty()) {
        FolderName child = std::move(level.subfolders.back());
        level.subfolders.pop_back();
        std::wstring path = level.path + L'\\' + child.name;
        std::string shown_child = level.prefix + Utf8(child.name);
        Enter(std::move(path), std::move(shown_child), child.attributes);  // `level` now stale
        continue;
      }
      const Level done = std::move(level);
      levels_.pop_back();
      const DWORD error = RemoveEntry(done.path, done.attributes);
      // A folder that keeps something that could not be removed is not reported again: what
      // stayed inside was.
      if (error != 0 && !(done.incomplete && error == ERROR_DIR_NOT_EMPTY))
        failed_(done.shown, SystemError(error));
      if (levels_.empty())
        top_removed = error == 0;
      else if (error != 0)
        levels_.back().incomplete = true;
    }
    return top_removed;
  }

 private:
  struct Level {
    std::wstring path;   // as the file API takes it
    std::string shown;   // as the user knows it (the top as listed)
    std::string prefix;  // `shown` as the folder of its entries, ending with the delimiter
    DWORD attributes;
    std::vector<FolderName> subfolders;  // still to remove
    bool incomplete = false;             // something inside could not be removed
  };

  void Enter(std::wstring path, std::string shown, DWORD attributes) {
    std::string prefix = IncludeTrailingPathDelimiter(shown);
    levels_.push_back(
        {std::move(path), std::move(shown), std::move(prefix), attributes, {}, false});
    Level& level = levels_.back();
    const DWORD read_error = ReadFolderNames(level.path, names_);
    if (read_error != 0) {
      if (!Gone(read_error)) {
        failed_(level.shown, SystemError(read_error));
        level.incomplete = true;
      }
      return;
    }
    for (FolderName& entry : names_) {
      if (entry.IsFolder() && !entry.IsLink()) {
        level.subfolders.push_back(std::move(entry));
        continue;
      }
      if (const DWORD error = RemoveEntry(level.path + L'\\' + entry.name, entry.attributes);
          error != 0) {
        failed_(level.prefix + Utf8(entry.name), Failure(entry.attributes, error));
        level.incomplete = true;
      }
    }
  }

  const RemovalFailure& failed_;
  std::vector<Level> levels_;
  std::vector<FolderName> names_;  // the listing of the folder being entered
};

}  // namespace

bool RemoveThroughFileApi(const std::string& path, const RemovalFailure& failed) {
  const std::string shown = ExcludeTrailingPathDelimiter(path);
  std::wstring system = SystemPath(shown);
  const DWORD attributes = ::GetFileAttributesW(system.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    failed(path, SystemError(::GetLastError()));
    return false;
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (const DWORD error = RemoveEntry(system, attributes); error != 0) {
      failed(path, Failure(attributes, error));
      return false;
    }
    return true;
  }
  return FolderTreeRemoval(failed).Remove(std::move(system), path, attributes);
}

}  // namespace oxl::platform
