/*
 * Works on folder trees through the wide Win32 calls, with SystemPath turning each UTF-8 path into
 * the form they are given. Making a link is a chain of attempts, each confirmed by IsLink before
 * it counts: a symbolic link, a junction, then `ln` run on the Unix side. The Wine entry points
 * are looked up at run time, and RunUnix and UnixPath give false or an empty string where they are
 * absent, so the same code runs on Windows.
 */
#include "support/wide_tree_win32.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::test {

namespace {

using platform::SystemPath;

// The attributes are those of the link, not of its target, so this also holds for a link that
// leads nowhere. A path that reads back as an ordinary folder is not a link, whatever the call
// that made it returned.
bool IsLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The header of a mount point (junction) reparse buffer, which the user-mode headers leave out.
struct MountPointReparseBuffer {
  DWORD tag;
  // Counts the bytes after `reserved`: the four name fields below and the names themselves.
  WORD data_length;
  WORD reserved;
  // Both offsets are in bytes from the end of this 16-byte header, where the names start.
  WORD substitute_offset;
  WORD substitute_length;
  WORD print_offset;
  WORD print_length;
};

// The link begins as an empty folder, which the reparse data then turns into a junction; if that
// fails the folder is removed again. `target` must carry the four-character extended prefix,
// because substr(4) cuts it off without looking.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!::CreateDirectoryW(link.c_str(), nullptr))
    return false;
  // The target in the NT form: "\??\" in place of the extended form's "\\?\".
  const std::wstring substitute = L"\\??\\" + target.substr(4);
  const std::wstring print = target.substr(4);
  const std::size_t names_size = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  // The vector is zero-filled, so `reserved` and `substitute_offset` are already right and are not
  // set below.
  std::vector<char> buffer(sizeof(MountPointReparseBuffer) + names_size);
  auto* header = reinterpret_cast<MountPointReparseBuffer*>(buffer.data());
  header->tag = IO_REPARSE_TAG_MOUNT_POINT;
  // The 8 is the size of the four name fields; with names of 28 bytes this is 36, in a buffer of
  // 44.
  header->data_length = static_cast<WORD>(8 + names_size);
  header->substitute_length = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  // The print name starts after the substitute name and its terminator, at byte 18 in the same
  // example, while the two lengths leave the terminators out: 16 and 8.
  header->print_offset = static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t));
  header->print_length = static_cast<WORD>(print.size() * sizeof(wchar_t));
  char* names = buffer.data() + sizeof(MountPointReparseBuffer);
  std::memcpy(names, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(names + header->print_offset, print.c_str(), (print.size() + 1) * sizeof(wchar_t));
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, and
  // FILE_FLAG_OPEN_REPARSE_POINT opens the folder itself instead of following it.
  const HANDLE handle =
      ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  DWORD returned = 0;
  const bool made =
      handle != INVALID_HANDLE_VALUE &&
      ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                        static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  if (handle != INVALID_HANDLE_VALUE)
    ::CloseHandle(handle);
  if (!made)
    ::RemoveDirectoryW(link.c_str());
  return made && IsLink(link);
}

// Wine's own entry points to the Unix side; absent on Windows.
using UnixFileName = char*(CDECL*)(const wchar_t*);
// (__wine_unix_spawnvp is stdcall in Wine's 32-bit ntdll.)
using UnixSpawn = LONG(WINAPI*)(char* const argv[], int wait);

// Runs a Unix command under Wine; false on Windows or when it fails.
bool RunUnix(std::vector<std::string> arguments) {
  const auto spawn = reinterpret_cast<UnixSpawn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll"), "__wine_unix_spawnvp")));
  if (spawn == nullptr)
    return false;
  // The pointers lead into `arguments`, a copy owned by this call, so they stay valid and writable
  // until the command has run.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The 1 asks the call to wait for the command, so a caller can look at the result on disk
  // straight after.
  return spawn(argv.data(), 1) == 0;
}

std::string UnixPath(const std::wstring& path) {
  const auto unix_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (unix_name == nullptr)
    return {};
  char* name = unix_name(path.c_str());
  if (name == nullptr)
    return {};
  // Copied first, because the buffer Wine returned goes back to the process heap next.
  std::string text = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return text;
}

void RemoveTree(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return;
  // A read-only file cannot be deleted, so the attribute is cleared before anything else.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::DeleteFileW(path.c_str());
    return;
  }
  // Listing a folder link would give the entries of its target, and the recursion would then
  // delete them. A plain folder must be emptied first, since RemoveDirectoryW refuses one that
  // still has entries.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        // Following ".." would climb to the parent and delete outside `path`.
        if (name != L"." && name != L"..")
          RemoveTree(path + L"\\" + name);
      } while (::FindNextFileW(find, &data));
      ::FindClose(find);
    }
  }
  ::RemoveDirectoryW(path.c_str());
}

}  // namespace

bool MakeFoldersWide(const std::string& path) {
  const std::wstring full = SystemPath(path);
  // Past "\\?\r:\" or "\\?\UNC\serveur\partage\", each delimiter ends a folder to make.
  std::size_t start = full.rfind(L"UNC\\", 4) == 4 ? full.find(L'\\', full.find(L'\\', 8) + 1)
                                                   : full.find(L'\\', 4);
  // For \\?\r:\a\b, start is 6, so the first folder made is \\?\r:\a and the second, where no
  // delimiter is left and end is npos, is the whole path. A folder that already exists counts as
  // made, which also covers the repeat caused by a trailing delimiter.
  while (start != std::wstring::npos) {
    const std::size_t end = full.find(L'\\', start + 1);
    const std::wstring folder = full.substr(0, end);
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
    start = end;
  }
  return true;
}

bool WriteFileWide(const std::string& path, const std::string& content) {
  // Only "\" is looked for, so a path written with "/" would not get its folders made.
  const std::size_t folder_end = path.find_last_of('\\');
  if (folder_end != std::string::npos && !MakeFoldersWide(path.substr(0, folder_end)))
    return false;
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  // A write that succeeds with fewer bytes than asked is reported as a failure too.
  const bool ok =
      ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size();
  ::CloseHandle(file);
  return ok;
}

std::optional<std::string> ReadFileWide(const std::string& path) {
  const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  // At the end of a file ReadFile succeeds with 0 bytes, so both conditions are needed to stop.
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  ::CloseHandle(file);
  return content;
}

bool ExistsWide(const std::string& path) {
  return ::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> NamesWide(const std::string& path) {
  std::wstring pattern = SystemPath(path);
  if (pattern.back() != L'\\')
    pattern.push_back(L'\\');
  pattern.push_back(L'*');
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileW(pattern.c_str(), &data);
  // A missing folder gives the same empty list as one without entries; names come in the order the
  // system lists them, not sorted.
  if (find == INVALID_HANDLE_VALUE)
    return names;
  do {
    const std::wstring_view name = data.cFileName;
    if (name != L"." && name != L"..")
      names.push_back(platform::Utf8(name));
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return names;
}

void RemoveTreeWide(const std::string& path) {
  std::wstring full = SystemPath(path);
  // RemoveTree adds its own "\" before each name, so a trailing one would be doubled.
  if (full.size() > 1 && full.back() == L'\\')
    full.pop_back();
  RemoveTree(full);
}

bool MakeFolderLink(const std::string& link, const std::string& target) {
  const std::wstring link_path = SystemPath(link);
  const std::wstring target_path = SystemPath(target);
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // The call's success is not enough: the path must also read back as a reparse point, or the next
  // way is tried.
  if (::CreateSymbolicLinkW(link_path.c_str(), target_path.c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged) &&
      IsLink(link_path)) {
    return true;
  }
  ::RemoveDirectoryW(link_path.c_str());
  // MakeJunction creates the folder itself and fails on an existing one, hence the removal just
  // before.
  if (MakeJunction(link_path, target_path))
    return true;
  const std::string unix_target = UnixPath(target_path);
  // The link does not exist yet, so its parent folder is translated and the last part of `link` is
  // added after a "/".
  const std::string unix_folder = UnixPath(link_path.substr(0, link_path.find_last_of(L'\\')));
  if (unix_target.empty() || unix_folder.empty())
    return false;
  const std::string unix_link = unix_folder + "/" + link.substr(link.find_last_of('\\') + 1);
  return RunUnix({"ln", "-s", unix_target, unix_link}) && IsLink(link_path);
}

void RemoveFolderLink(const std::string& link) {
  const std::wstring link_path = SystemPath(link);
  const std::string unix_link = UnixPath(link_path);
  // Under Wine a link of the Unix side is only removed as itself from that side: Wine's own
  // removal acts on what it leads to.
  if (!unix_link.empty()) {
    // With -f a missing link is no error, and without -r a real folder is refused rather than
    // emptied.
    RunUnix({"rm", "-f", unix_link});
    return;
  }
  ::RemoveDirectoryW(link_path.c_str());
}

}  // namespace oxl::test
