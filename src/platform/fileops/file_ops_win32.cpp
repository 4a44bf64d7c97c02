// Windows file operations on the wide API. The Windows copy and delete themselves go through the
// shell (permanent_removal.h, system_copy.h); what is here serves the code shared by all platforms,
// above all the Replace command's copy beside the entry and its rename into place.
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/fileops/tree_scope_win32.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

namespace {

// How long a removed name may still pass for an existing one (FUSE keeps the status of a name
// for a second by default), and how often the copy tries to take it meanwhile.
constexpr int kMendAttempts = 30;
constexpr std::chrono::milliseconds kMendPause{100};

[[nodiscard]] FileError LastError() {
  const DWORD error = ::GetLastError();
  return {static_cast<int>(error == 0 ? ERROR_GEN_FAILURE : error), std::system_category()};
}

}  // namespace

FileError SourceFileReadable(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return LastError();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return {};  // copied as a link
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return LastError();
  ::CloseHandle(file);
  return {};
}

bool NameTaken(const FileError& error) {
  return error.category() == std::system_category() &&
         (error.value() == ERROR_FILE_EXISTS || error.value() == ERROR_ALREADY_EXISTS);
}

bool NameMissing(const FileError& error) {
  return error.category() == std::system_category() &&
         (error.value() == ERROR_FILE_NOT_FOUND || error.value() == ERROR_PATH_NOT_FOUND);
}

FileError RenameEntry(const std::string& from, const std::string& to, bool replace,
                      const TreeScope& scope) {
  if (const FileError outside = CheckBeneath(scope, from); outside)
    return outside;
  if (const FileError outside = CheckBeneath(scope, to); outside)
    return outside;
  const std::wstring source = SystemPath(from);
  const std::wstring target = SystemPath(to);
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (::MoveFileExW(source.c_str(), target.c_str(), flags))
    return {};
  FileError error = LastError();
  // A read-only file refuses to be replaced, though the shell deletes it without a word: the
  // copy takes its place all the same, and the attribute comes back if it still cannot.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (replace && error.value() == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExW(source.c_str(), target.c_str(), flags))
      return {};
    error = LastError();
    ::SetFileAttributesW(target.c_str(), attributes);
  }
  return error;
}

FileError ListNamesBeside(const std::string& path, std::vector<std::string>& names,
                          const TreeScope&) {
  names.clear();
  const std::string folder = ExtractFilePath(ExcludeTrailingPathDelimiter(path));
  WIN32_FIND_DATAW found;
  const HANDLE find = ::FindFirstFileExW(SystemPath(folder + "*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE)
    return LastError();
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..")
      names.push_back(Utf8(name));
  } while (::FindNextFileW(find, &found));
  const DWORD error = ::GetLastError();
  ::FindClose(find);
  return error == ERROR_NO_MORE_FILES ? FileError()
                                      : FileError(static_cast<int>(error), std::system_category());
}

namespace {

// Deletes the file `name`. A share's client may still hold a file open for a moment after the
// program closed it (a FUSE client closes files after the call has returned); Wine then reports
// the removal done although the file stays. The removal is tried again until the name is gone,
// and reported failed, as a file in use, when it stays.
[[nodiscard]] FileError DeleteFileUntilGone(const std::wstring& name) {
  for (int attempt = 0; attempt < kMendAttempts; ++attempt) {
    if (attempt > 0)
      std::this_thread::sleep_for(kMendPause);
    if (!::DeleteFileW(name.c_str()))
      return LastError();
    if (::GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
      const DWORD why = ::GetLastError();
      if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND)
        return {};
    }
  }
  return {ERROR_SHARING_VIOLATION, std::system_category()};
}

}  // namespace

FileError RemoveFile(const std::string& path, const TreeScope& scope) {
  if (const FileError outside = CheckBeneath(scope, path); outside)
    return outside;
  const std::wstring name = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return LastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // A link to a folder is removed as a folder entry, without touching what it leads to.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
      return FileErrc::kIsAFolder;
    return ::RemoveDirectoryW(name.c_str()) ? FileError() : LastError();
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return DeleteFileUntilGone(name);
}

namespace {

// Creates the folder `folder` (no final delimiter) and every missing one above it, outermost
// first. A root (a drive, a server's share) has itself as parent and is never created: if it does
// not exist, nothing can be created below it.
[[nodiscard]] FileError CreateChain(const std::string& folder) {
  if (DirectoryExists(folder))
    return {};
  const FileError missing = LastError();
  const std::string parent = ExtractFileDir(folder);
  if (parent == folder)
    return missing;
  if (!parent.empty()) {
    if (const FileError above = CreateChain(parent); above)
      return above;
  }
  if (::CreateDirectoryW(SystemPath(folder).c_str(), nullptr))
    return {};
  const FileError error = LastError();
  if (error.value() == ERROR_ALREADY_EXISTS && DirectoryExists(folder))
    return {};
  return error;
}

}  // namespace

FileError CreateFolderChain(const std::string& folder, const TreeScope& scope) {
  if (folder.empty())
    return {ERROR_PATH_NOT_FOUND, std::system_category()};
  if (DirectoryExists(folder))
    return {};  // nothing to create, the root itself included
  if (const FileError outside = CheckBeneath(scope, folder); outside)
    return outside;
  return CreateChain(ExcludeTrailingPathDelimiter(folder));
}

// The copy waits under its temporary name until it is complete, then takes the destination's
// name in one step. Some clients of a share (smbnetfs, under Wine too) carry out a rename over a
// file as a removal then a rename; when the second step fails, the folder's listing shows the
// name gone, and the waiting copy takes it then. The waiting copy goes only while the name is
// listed, or when there was no file to replace: never the only file left.
FileError CopyIntoPlace(const std::string& source, const std::string& dest,
                        const CopyRequest& request, const TreeScope& scope) {
  if (const FileError outside = CheckBeneath(scope, dest); outside)
    return outside;
  if (request.in_place) {
    // Straight under its own name, which says it is unfinished until it is renamed.
    const std::wstring target = SystemPath(dest);
    if (::CopyFileW(SystemPath(source).c_str(), target.c_str(), TRUE))
      return {};
    const FileError error = LastError();
    if (!NameTaken(error)) {
      ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(target.c_str());
    }
    return error;
  }
  if (request.temporary.empty())
    return {ERROR_INVALID_PARAMETER, std::system_category()};
  const std::wstring waiting = SystemPath(request.temporary);
  if (!::CopyFileW(SystemPath(source).c_str(), waiting.c_str(), TRUE))
    return LastError();
  const FileError error = RenameEntry(request.temporary, dest, request.replace_existing, scope);
  if (!error)
    return {};
  const auto discard_waiting = [&waiting] {
    ::SetFileAttributesW(waiting.c_str(), FILE_ATTRIBUTE_NORMAL);
    (void)DeleteFileUntilGone(waiting);
  };
  // A name that holds a file (the one a copy that must not replace found, or one that came
  // meanwhile) stays, and the copy goes.
  if (NameListed(dest, scope)) {
    discard_waiting();
    return error;
  }
  // The name is free (a new file, or the old file went and the copy did not come): the copy
  // takes it now, by a rename or, where the client refuses renames (Wine over smbnetfs renames
  // through a handle it holds open, which that client refuses), by a copy of its own. The client
  // may take a removed name for an existing one for a moment (the status it keeps of it);
  // meanwhile it is tried again.
  for (int attempt = 0; attempt < kMendAttempts; ++attempt) {
    if (attempt > 0)
      std::this_thread::sleep_for(kMendPause);
    const FileError not_renamed = RenameEntry(request.temporary, dest, false, scope);
    if (!not_renamed)
      return {};
    if (::CopyFileW(waiting.c_str(), SystemPath(dest).c_str(), TRUE)) {
      discard_waiting();
      return {};
    }
    if (NameListed(dest, scope))
      break;  // another file took the name meanwhile: it stays, and so does the copy
  }
  return error;  // the waiting copy stays, the only file left
}

}  // namespace oxl::platform
