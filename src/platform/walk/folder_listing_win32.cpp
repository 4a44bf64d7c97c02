#include "platform/walk/folder_listing_win32.h"

#include <cstdint>
#include <optional>

#include "platform/walk/file_time_win32.h"
#include "platform/walk/folder_place_win32.h"

#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

namespace {

constexpr DWORD kVolumeLabel = 0x08;  // no longer named by the headers, still skipped
constexpr DWORD kSkippedByFolderWalks =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | kVolumeLabel;

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Whether the link `name` of the folder enumerated with `pattern` (its path, then "*") leads to
// `tree_root` or below. A link that cannot be resolved is kept: its own enumeration fails.
bool LeadsWithin(const std::wstring& pattern, const wchar_t* name, const std::wstring& tree_root) {
  std::wstring link(pattern, 0, pattern.size() - 1);
  link += name;
  const std::optional<std::wstring> target = ResolvedFolderPath(link);
  return target && LiesWithin(*target, tree_root);
}

}  // namespace

bool ReadFolderListing(std::string_view path, EntryFilter filter, FolderListingBuffers& buffers,
                       FolderListing& out, const std::wstring* tree_root) {
  std::wstring& pattern = buffers.pattern;
  WIN32_FIND_DATAW& data = buffers.data;
  pattern.clear();
  // Beyond 260 characters only the extended form reaches the folder; the names found are
  // added by the walk to its own spelling of the path, never to this one.
  AppendSystemPath(path, pattern);
  if (pattern.empty() || pattern.back() != L'\\')
    pattern.push_back(L'\\');
  pattern.push_back(L'*');
  const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE)
    return false;
  out.Clear();
  do {
    const DWORD attributes = data.dwFileAttributes;
    if (IsDotOrDotDot(data.cFileName)) {
      // The folder's own entry: its times as the enumeration began.
      if (data.cFileName[1] == L'\0') {
        FolderStamp stamp;
        stamp.modified_ns = NsSince1970(data.ftLastWriteTime);
        out.SetStamp(stamp);
      }
      continue;
    }
    const bool is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (filter == EntryFilter::kVisibleFolders &&
        (!is_folder || (attributes & kSkippedByFolderWalks) != 0)) {
      continue;
    }
    const bool is_link = is_folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (is_link && tree_root != nullptr && LeadsWithin(pattern, data.cFileName, *tree_root))
      continue;
    buffers.name.clear();
    AppendUtf8(data.cFileName, buffers.name);
    out.Add(buffers.name, is_folder, is_link);
  } while (::FindNextFileW(find, &data));
  // Only the end of the folder ends it: a failure midway leaves no listing of it.
  const DWORD error = ::GetLastError();
  ::FindClose(find);
  if (error != ERROR_NO_MORE_FILES) {
    out.Clear();
    return false;
  }
  return true;
}

}  // namespace oxl::platform
