#include "platform/fileops/shell_operation_win32.h"

#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/fileops/system_copy.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

namespace {

// For a caller without a window: the shell asks nothing, shows no progress and no error box.
constexpr FILEOP_FLAGS kNoBoxes = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;

// One path as a shell list: its wide text, then two NUL characters.
std::wstring ShellList(const std::string& path) {
  // The shell takes a folder by its name, without the final delimiter of a folder entry.
  std::wstring list = Wide(ExcludeTrailingPathDelimiter(path));
  list.push_back(L'\0');  // the string's own NUL makes the second one
  return list;
}

ShellResult Run(SHFILEOPSTRUCTW& request) {
  const int result = ::SHFileOperationW(&request);
  return {result, request.fAnyOperationsAborted != FALSE};
}

}  // namespace

ShellResult ShellDelete(const std::string& path, bool boxes) {
  const std::wstring from = ShellList(path);
  // Windows' shell deletes a read-only file without a word under FOF_NOCONFIRMATION; Wine's
  // refuses one given on its own (though not one inside a folder). The attribute is lifted first
  // so that both behave alike, and put back if the file is still there.
  const DWORD attributes = ::GetFileAttributesW(from.c_str());
  const bool read_only_file = attributes != INVALID_FILE_ATTRIBUTES &&
                              (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
                              (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (read_only_file)
    ::SetFileAttributesW(from.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  SHFILEOPSTRUCTW request = {};
  request.wFunc = FO_DELETE;
  request.pFrom = from.c_str();
  request.fFlags = FOF_NOCONFIRMATION | (boxes ? 0 : kNoBoxes);
  const ShellResult done = Run(request);
  if (read_only_file && ::GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES)
    ::SetFileAttributesW(from.c_str(), attributes);
  return done;
}

// The copy the shell makes of a file onto a name that is free, through the file API.
FileError CopyOntoFreeName(const std::string& source, const std::string& dest) {
  const std::wstring target = SystemPath(dest);
  if (::CopyFileW(SystemPath(source).c_str(), target.c_str(), TRUE))
    return {};
  const DWORD error = ::GetLastError();
  // The name was free, or the copy failed before writing: what stands there now is the copy's.
  if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
    ::DeleteFileW(target.c_str());
  return {static_cast<int>(error != 0 ? error : ERROR_GEN_FAILURE), std::system_category()};
}

ShellResult ShellCopy(const std::string& source, const std::string& dest, bool boxes) {
  const std::wstring from = ShellList(source);
  const std::wstring to = ShellList(dest);
  SHFILEOPSTRUCTW request = {};
  request.wFunc = FO_COPY;
  request.pFrom = from.c_str();
  request.pTo = to.c_str();
  request.fFlags = FOF_SILENT | (boxes ? 0 : kNoBoxes);
  return Run(request);
}

}  // namespace oxl::platform
