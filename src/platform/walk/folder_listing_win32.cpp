#include "platform/walk/folder_listing_win32.h"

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

}  // namespace

bool ReadFolderListing(std::string_view path, EntryFilter filter, FolderListingBuffers& buffers,
                       FolderListing& out) {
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
    if (IsDotOrDotDot(data.cFileName))
      continue;
    const bool is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (filter == EntryFilter::kVisibleFolders &&
        (!is_folder || (attributes & kSkippedByFolderWalks) != 0)) {
      continue;
    }
    buffers.name.clear();
    AppendUtf8(data.cFileName, buffers.name);
    out.Add(buffers.name, is_folder, is_folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
  } while (::FindNextFileW(find, &data));  // any failure ends the folder, as its end does
  ::FindClose(find);
  return true;
}

}  // namespace oxl::platform
