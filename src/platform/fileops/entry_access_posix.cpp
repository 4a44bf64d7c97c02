#include "platform/fileops/entry_access_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <thread>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"

namespace oxl::platform {

namespace {

// renameat2 with RENAME_NOREPLACE, or its nearest equivalent where the file system lacks it.
[[nodiscard]] FileError RenameWithoutReplacing(int from_fd, const char* from, int to_fd,
                                               const char* to) {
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

// Inode numbers are unique only within one device, so both are kept.
EntryIdentity IdentityOf(const struct stat& st) {
  return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode))
    return EntryKind::kFile;
  if (S_ISDIR(mode))
    return EntryKind::kFolder;
  return EntryKind::kOther;
}

// The status from the entry's own lstat `st`; `follow` stats where a link leads.
template <typename Follow>
EntryStatus StatusOf(const struct stat& st, const Follow& follow) {
  EntryStatus status;
  status.kind = KindOf(st.st_mode);
  status.self = IdentityOf(st);
  // Stays so for anything but a link that leads somewhere; a dangling link keeps its own identity
  // here.
  status.end = status.self;
  status.mode = st.st_mode;
  status.owner = st.st_uid;
  status.group = st.st_gid;
  status.size = static_cast<std::uint64_t>(st.st_size);
  if (S_ISLNK(st.st_mode)) {
    struct stat end;
    if (!follow(end)) {
      status.kind = EntryKind::kDanglingLink;
    } else {
      // Whatever is not a folder counts as a file here, a device or socket too; size, mode and
      // owner remain the link's own.
      status.kind = S_ISDIR(end.st_mode) ? EntryKind::kLinkToFolder : EntryKind::kLinkToFile;
      status.end = IdentityOf(end);
    }
  }
  return status;
}

// Reads the names of the folder open for reading as `fd` from where its position stands.
[[nodiscard]] FileError ReadNames(int fd, std::vector<std::string>& names) {
  alignas(8) char buffer[16384];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return ErrnoError(errno);
    }
    if (n == 0)
      return {};
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..")
        names.emplace_back(name);
      at += entry->d_reclen;
    }
  }
}

}  // namespace

EntryStatus StatAt(int folder, const char* name) {
  struct stat st;
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return {};
  return StatusOf(st, [&](struct stat& end) { return ::fstatat(folder, name, &end, 0) == 0; });
}

// The identities come with the status on Linux: `depth` spares nothing worth sparing.
EntryStatus StatEntry(const std::string& path, StatDepth /*depth*/) {
  struct stat st;
  if (!StatPath(path, st, false))
    return {};
  return StatusOf(st, [&](struct stat& end) { return StatPath(path, end, true); });
}

FileError ListFolderAt(int folder, bool readable, std::vector<std::string>& names) {
  names.clear();
  if (readable)
    return ReadNames(folder, names);
  const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid())
    return ErrnoError(errno);
  return ReadNames(fd.get(), names);
}

bool NameListedAt(int folder, const std::string& name) {
  std::vector<std::string> names;
  if (const FileError unread = ListFolderAt(folder, false, names); unread)
    return false;
  const std::string wanted = AnsiUpperCase(name);
  for (const std::string& listed : names) {
    if (AnsiUpperCase(listed) == wanted)
      return true;
  }
  return false;
}

bool StatPath(const std::string& path, struct stat& st, bool follow) {
  if (path.empty())
    return false;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0)
    return true;
  if (errno != ENAMETOOLONG)
    return false;
  Place place;
  if (const FileError unresolved = ResolvePlace(TreeScope::Anywhere(), path, place); unresolved)
    return false;
  return ::fstatat(place.folder.get(), place.name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) ==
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
  const auto once = [&] {
    if (replace)
      return ::renameat(from_fd, from, to_fd, to) == 0 ? FileError() : ErrnoError(errno);
    return RenameWithoutReplacing(from_fd, from, to_fd, to);
  };
  // An SMB server refuses to rename a file that is open (EBUSY), and a FUSE client is told of a
  // close only after the program has moved on: a copy just written may still be open there for
  // a moment. A file held open by someone else stays busy past these 1.3 s and is reported so.
  FileError error = once();
  for (int wait_ms = 10; error == std::errc::device_or_resource_busy && wait_ms <= 640;
       wait_ms *= 2) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    error = once();
  }
  return error;
}

FileError RenameIntoPlace(int folder, const char* waiting, const char* name, bool replace) {
  const FileError error = Rename(folder, waiting, folder, name, replace);
  if (!error)
    return {};
  // The listing, not the name's status, which such a client may keep after the removal.
  const bool name_held = NameListedAt(folder, name);
  if (!name_held && replace) {
    if (const FileError again = Rename(folder, waiting, folder, name, false); !again)
      return {};  // the name was found free, and the copy took it
  }
  if (name_held || !replace)
    ::unlinkat(folder, waiting, 0);
  return error;
}

}  // namespace oxl::platform
