#include "platform/fileops/entry_access_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope_posix.h"

namespace oxl::platform {

namespace {

// renameat2 with RENAME_NOREPLACE, or its nearest equivalent where the file system lacks it.
FileError RenameWithoutReplacing(int from_fd, const char* from, int to_fd, const char* to) {
  if (::renameat2(from_fd, from, to_fd, to, RENAME_NOREPLACE) == 0)
    return {};
  if (errno != EINVAL && errno != ENOSYS)
    return ErrnoError(errno);
  // A second name first, then the first one goes.
  if (::linkat(from_fd, from, to_fd, to, 0) == 0)
    return ::unlinkat(from_fd, from, 0) == 0 ? FileError() : ErrnoError(errno);
  if (errno == EEXIST)
    return ErrnoError(EEXIST);
  // Without hard links either (a FAT stick): refuse an existing name, then rename.
  struct stat st;
  if (::fstatat(to_fd, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
    return ErrnoError(EEXIST);
  return ::renameat(from_fd, from, to_fd, to) == 0 ? FileError() : ErrnoError(errno);
}

}  // namespace

bool StatPath(const std::string& path, struct stat& st, bool follow) {
  if (path.empty())
    return false;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0)
    return true;
  if (errno != ENAMETOOLONG)
    return false;
  Place place;
  return !ResolvePlace(TreeScope::Anywhere(), path, place) &&
         ::fstatat(place.folder.get(), place.name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) ==
             0;
}

FileError OpenForReading(const std::string& path, UniqueFd& fd) {
  fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.valid())
    return {};
  if (errno != ENAMETOOLONG)
    return ErrnoError(errno);
  Place place;
  if (const FileError error = ResolvePlace(TreeScope::Anywhere(), path, place); error)
    return error;
  fd =
      UniqueFd(::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  return fd.valid() ? FileError() : ErrnoError(errno);
}

FileError Rename(int from_fd, const char* from, int to_fd, const char* to, bool replace) {
  if (replace)
    return ::renameat(from_fd, from, to_fd, to) == 0 ? FileError() : ErrnoError(errno);
  return RenameWithoutReplacing(from_fd, from, to_fd, to);
}

FileError RenameIntoPlace(int folder, const char* waiting, const char* name, bool replace,
                          const std::string& dest, const TreeScope& scope) {
  const FileError error = Rename(folder, waiting, folder, name, replace);
  if (!error)
    return {};
  // The listing, not the name's status, which such a client may keep after the removal.
  const bool name_held = NameListed(dest, scope);
  if (!name_held && replace && !Rename(folder, waiting, folder, name, false))
    return {};
  if (name_held || !replace)
    ::unlinkat(folder, waiting, 0);
  return error;
}

}  // namespace oxl::platform
