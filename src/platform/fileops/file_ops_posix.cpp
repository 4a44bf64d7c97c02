// Linux file operations over POSIX calls. Every change is made relative to the open folder that
// holds the entry (tree_scope_posix.h), which keeps it beneath the search root and frees it from
// the system's limit on the length of a path. The copy is in file_copy_posix.cpp, the removal
// of whole trees in permanent_removal_posix.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/fileops/entry_access_posix.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope_posix.h"

namespace oxl::platform {

FileError SourceFileReadable(const std::string& path) {
  struct stat st;
  if (!StatPath(path, st, false))
    return ErrnoError(errno);
  if (!S_ISREG(st.st_mode))
    return {};  // opening a pipe for reading would wait for a writer
  UniqueFd fd;
  return OpenForReading(path, fd);
}

bool NameTaken(const FileError& error) {
  return error == std::errc::file_exists;
}

bool NameMissing(const FileError& error) {
  return error == std::errc::no_such_file_or_directory;
}

FileError RenameEntry(const std::string& from, const std::string& to, bool replace,
                      const TreeScope& scope) {
  Place source, target;
  if (const FileError error = ResolvePlace(scope, from, source); error)
    return error;
  if (const FileError error = ResolvePlace(scope, to, target); error)
    return error;
  if (const FileError moved = CheckBeforeChange(scope, source); moved)
    return moved;
  return ChangeIn(scope, target, [&] {
    const FileError error = Rename(source.folder.get(), source.name.c_str(), target.folder.get(),
                                   target.name.c_str(), replace);
    if (source.folder_path != target.folder_path)
      AfterOwnChange(scope, source);
    return error;
  });
}

FileError ListNamesBeside(const std::string& path, std::vector<std::string>& names,
                          const TreeScope& scope) {
  names.clear();
  Place place;
  if (const FileError error = ResolvePlace(scope, path, place); error)
    return error;
  // The stream takes over the descriptor it is given and closedir closes it, so the listing opens
  // its own and leaves the one in `place` alone.
  const int fd = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return ErrnoError(errno);
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    // A failed fdopendir leaves the descriptor to the caller; errno is kept first because close
    // may overwrite it.
    const int error = errno;
    ::close(fd);
    return ErrnoError(error);
  }
  // readdir returns null both at the end and on failure, and only errno tells which. It is cleared
  // before each call, since storing a name may set it.
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      names.emplace_back(name);
    errno = 0;
  }
  // After a failed read, `names` keeps what was listed so far.
  const int error = errno;
  ::closedir(folder);
  return error != 0 ? ErrnoError(error) : FileError();
}

FileError RemoveFile(const std::string& path, const TreeScope& scope) {
  Place place;
  if (const FileError error = ResolvePlace(scope, path, place); error)
    return error;
  return ChangeIn(scope, place, [&] {
    return ::unlinkat(place.folder.get(), place.name.c_str(), 0) == 0 ? FileError()
                                                                      : ErrnoError(errno);
  });
}

FileError CreateFolderChain(const std::string& folder, const TreeScope& scope) {
  Place place;
  if (const FileError error = ResolvePlace(scope, folder, place, true); error)
    return error;
  struct stat st;
  // mkdirat makes one level only, so the folders above must exist by now.
  if (::mkdirat(place.folder.get(), place.name.c_str(), 0777) == 0)
    return {};
  const int error = errno;
  // A folder already there, or a link to one, counts as success; a file of that name still gives
  // EEXIST.
  if (error == EEXIST && ::fstatat(place.folder.get(), place.name.c_str(), &st, 0) == 0 &&
      S_ISDIR(st.st_mode)) {
    return {};
  }
  return ErrnoError(error);
}

}  // namespace oxl::platform
