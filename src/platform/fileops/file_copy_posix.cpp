// The Linux copy: a complete copy takes its destination's name in one step. Where the file
// system offers unnamed files, the copy is written into one and linked into place once complete,
// so that a crash or a kill in the middle leaves nothing behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fileops/entry_access_posix.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"

namespace oxl::platform {

namespace {

// The target of the link `source`, made absolute when it is relative, so that the copy, which
// lives in another folder, still leads where the source leads.
[[nodiscard]] FileError LinkTarget(const std::string& source, std::uint64_t size,
                                   std::string& target) {
  target.assign(static_cast<std::size_t>(size) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(source.c_str(), target.data(), target.size());
    if (n < 0)
      return ErrnoError(errno);
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      break;
    }
    target.resize(target.size() * 2);  // the link changed since lstat: read again
  }
  if (!target.empty() && target[0] != '/') {
    std::string folder = ExtractFilePath(source, kPosixPathStyle);
    if (folder.empty() || folder[0] != '/') {
      std::vector<char> here(4096);
      while (::getcwd(here.data(), here.size()) == nullptr) {
        if (errno != ERANGE)
          return ErrnoError(errno);
        here.resize(here.size() * 2);
      }
      folder = IncludeTrailingPathDelimiter(std::string(here.data()), kPosixPathStyle) + folder;
    }
    target = folder + target;
  }
  return {};
}

[[nodiscard]] FileError CopyBytes(int in, int out) {
  bool kernel_copy = true;
  std::vector<char> buffer;
  for (;;) {
    if (kernel_copy) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (n > 0)
        continue;
      if (n == 0)
        return {};
      if (errno == EINTR)
        continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
        return ErrnoError(errno);
      kernel_copy = false;  // not offered here: copy through memory from where it stopped
      buffer.resize(1 << 20);
    }
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0)
      return {};
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return ErrnoError(errno);
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR)
          continue;
        return ErrnoError(errno);
      }
      done += w;
    }
  }
}

// Gives the copy its permission bits, unless it has them already (`now`: its status as written,
// where it was asked; on a share's client each change is a round trip). Where the file system keeps
// none of its own (gvfs's view of a share refuses fchmod), the copy is made without them, as cp
// makes it without -p.
[[nodiscard]] FileError SetMode(int out, const std::optional<struct statx>& now, mode_t mode) {
  if (now && (now->stx_mode & 07777) == mode)
    return {};
  if (::fchmod(out, mode) == 0 || errno == EOPNOTSUPP || errno == ENOTSUP || errno == ENOSYS)
    return {};
  return ErrnoError(errno);
}

// Owner, group and permission bits for the copy: those of the file it replaces, or the source's
// permission bits. Never set-user, set-group or sticky bits, which a copy must not grant.
// `like` is an entry of the copy's own `folder`: it is looked up from that open folder, beneath
// the tree the copy is made in, without resolving its path again.
// The status of `like` comes from the request where the caller asked it already.
[[nodiscard]] FileError TakeOwnershipAndMode(int out, const struct stat& source, int folder,
                                             const CopyRequest& request) {
  EntryStatus replaced;
  if (request.like_status)
    replaced = *request.like_status;
  else if (!request.like.empty())
    replaced = StatAt(folder, ExtractFileName(request.like, kPosixPathStyle).c_str());
  if (replaced.kind != EntryKind::kFile) {
    // A new file: written as the user's alone, it always takes the source's bits.
    return SetMode(out, std::nullopt, source.st_mode & 0777);
  }
  // The copy's owner and bits as written, to leave out the changes it does not need: the kernel
  // answers them for a share's client from what the file's creation told it (its size or times
  // would be a round trip, since the writing made them stale).
  struct statx now;
  if (::statx(out, "", AT_EMPTY_PATH, STATX_UID | STATX_GID | STATX_MODE, &now) != 0)
    return ErrnoError(errno);
  // Where the program may not give the file away (it runs as an ordinary user), the group may
  // still be one of the user's; otherwise the copy stays the user's own.
  if ((now.stx_uid != replaced.owner || now.stx_gid != replaced.group) &&
      ::fchown(out, replaced.owner, replaced.group) != 0) {
    (void)::fchown(out, static_cast<uid_t>(-1), replaced.group);
  }
  return SetMode(out, now, replaced.mode & 0777);
}

// True when an unnamed file can be given a name through /proc, which needs no privilege.
bool ProcFdAvailable() {
  static const bool available = ::access("/proc/self/fd", X_OK) == 0;
  return available;
}

// Writes the copy into a new file of `folder`: an unnamed one where the file system offers it,
// so that a copy cut off by a crash or a kill leaves nothing behind; otherwise under
// `temporary`. `unnamed` tells which.
[[nodiscard]] FileError WriteCopy(int in, const struct stat& st, const CopyRequest& request,
                                  int folder, const std::string& temporary, UniqueFd& out,
                                  bool& unnamed, bool unnamed_allowed = true) {
  unnamed = false;
  if (unnamed_allowed && ProcFdAvailable()) {
    out = UniqueFd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    unnamed = out.valid();
  }
  if (!unnamed) {
    if (temporary.empty())
      return ErrnoError(EOPNOTSUPP);
    out = UniqueFd(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            S_IRUSR | S_IWUSR));
    if (!out.valid())
      return ErrnoError(errno);
  }
  FileError error = CopyBytes(in, out.get());
  if (!error)
    error = TakeOwnershipAndMode(out.get(), st, folder, request);
  // On disk before it takes a name that may have held data.
  if (!error && ::fsync(out.get()) != 0)
    error = ErrnoError(errno);
  return error;
}

// Closes the copy. A failed one is flushed first all the same: a share's client may send what
// was written only as the file is closed, after the call has returned, and the file then
// reappears on its server after the program removed it.
void CloseCopy(UniqueFd& out, FileError& error) {
  if (!out.valid())
    return;
  if (error)
    (void)::fsync(out.get());
  if (::close(out.Release()) != 0 && !error)
    error = ErrnoError(errno);
}

[[nodiscard]] FileError CopyRegularFile(const std::string& source, int folder,
                                        const std::string& dest_name, const CopyRequest& request,
                                        const std::string& temporary) {
  UniqueFd in;
  if (const FileError error = OpenForReading(source, in); error)
    return error;
  struct stat st;
  if (::fstat(in.get(), &st) != 0)
    return ErrnoError(errno);
  if (!S_ISREG(st.st_mode))
    return FileErrc::kNotARegularFile;
  UniqueFd out;
  bool unnamed = false;
  if (request.in_place) {
    // Straight under its own name, which says it is unfinished until it is renamed.
    FileError error = WriteCopy(in.get(), st, request, folder, dest_name, out, unnamed, false);
    CloseCopy(out, error);
    if (error && !(error == std::errc::file_exists))
      ::unlinkat(folder, dest_name.c_str(), 0);
    return error;
  }
  FileError error = WriteCopy(in.get(), st, request, folder, temporary, out, unnamed);
  bool waiting = !unnamed && out.valid();  // the copy has a name of its own, `temporary`
  if (!error && unnamed) {
    // The complete copy gets its name: the destination's own when it is new, which cannot replace
    // anything; else the waiting name, renamed over the destination below.
    const std::string proc = "/proc/self/fd/" + std::to_string(out.get());
    const std::string& name = request.replace_existing ? temporary : dest_name;
    if (name.empty())
      error = ErrnoError(EOPNOTSUPP);
    else if (::linkat(AT_FDCWD, proc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
      error = ErrnoError(errno);
    waiting = !error && request.replace_existing;
    if (!error && !request.replace_existing)
      return {};
  }
  CloseCopy(out, error);
  if (error) {
    if (waiting)
      ::unlinkat(folder, temporary.c_str(), 0);  // an incomplete copy
    return error;
  }
  return RenameIntoPlace(folder, temporary.c_str(), dest_name.c_str(), request.replace_existing);
}

}  // namespace

FileError CopyIntoFolder(const std::string& source, const EntryStatus& source_status, int folder,
                         const std::string& name, const CopyRequest& request,
                         const std::string& temporary) {
  if (source_status.IsLink()) {
    std::string target;
    if (const FileError error = LinkTarget(source, source_status.size, target); error)
      return error;
    if (!request.replace_existing)
      return ::symlinkat(target.c_str(), folder, name.c_str()) == 0 ? FileError()
                                                                    : ErrnoError(errno);
    if (::symlinkat(target.c_str(), folder, temporary.c_str()) != 0)
      return ErrnoError(errno);
    return RenameIntoPlace(folder, temporary.c_str(), name.c_str(), true);
  }
  if (source_status.kind == EntryKind::kMissing)
    return ErrnoError(ENOENT);
  if (source_status.kind != EntryKind::kFile)
    return FileErrc::kNotARegularFile;
  return CopyRegularFile(source, folder, name, request, temporary);
}

FileError CopyIntoPlace(const std::string& source, const std::string& dest,
                        const CopyRequest& request, const TreeScope& scope) {
  const EntryStatus source_status = StatEntry(source);
  if (!source_status.Exists())
    return ErrnoError(errno != 0 ? errno : ENOENT);
  Place place;
  if (const FileError error = ResolvePlace(scope, dest, place); error)
    return error;
  const std::string temporary = request.temporary.empty()
                                    ? std::string()
                                    : ExtractFileName(request.temporary, kPosixPathStyle);
  return ChangeIn(scope, place, [&] {
    return CopyIntoFolder(source, source_status, place.folder.get(), place.name, request,
                          temporary);
  });
}

}  // namespace oxl::platform
