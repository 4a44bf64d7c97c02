// Linux file operations over POSIX calls. Removal works on folder handles (openat, unlinkat) and
// keeps only one folder open at a time, so that neither the depth of a tree nor the length of
// its paths has a limit.
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/errno_text.h"
#include "platform/file_ops.h"
#include "platform/path.h"

namespace oxl::platform {

namespace {

// A folder handle closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens the folder `path`, part by part when the whole path is longer than the system accepts
// in one call (paths found by a walk have no length limit).
Fd OpenFolder(const std::string& path) {
  Fd fd(::open(path.c_str(), kFolderFlags));
  if (fd.valid() || errno != ENAMETOOLONG)
    return fd;
  constexpr std::size_t kChunk = 1024;  // far below PATH_MAX, and any name fits (NAME_MAX 255)
  std::size_t pos = 0;
  fd = Fd(::open(path[0] == '/' ? "/" : ".", kFolderFlags));
  while (fd.valid() && pos < path.size()) {
    while (pos < path.size() && path[pos] == '/')
      ++pos;
    if (pos == path.size())
      break;
    std::size_t end = path.size();
    if (end - pos > kChunk) {
      end = path.rfind('/', pos + kChunk);
      if (end == std::string::npos || end <= pos)
        end = path.find('/', pos);
    }
    const std::string part = path.substr(pos, end - pos);
    fd = Fd(::openat(fd.get(), part.c_str(), kFolderFlags));
    pos = end;
  }
  return fd;
}

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the owner every right on a folder of the user's own, as a forced delete does with a
// read-only folder. False when the folder belongs to someone else or the change fails.
bool OpenUpOwnFolder(int parent_fd, const char* name) {
  struct stat st;
  if (::fstatat(parent_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::geteuid() || (st.st_mode & S_IRWXU) == S_IRWXU) {
    return false;
  }
  return ::fchmodat(parent_fd, name, (st.st_mode & 07777) | S_IRWXU, 0) == 0;
}

bool OpenUpOwnFolder(int fd) {
  return OpenUpOwnFolder(fd, ".");
}

// Opens the subfolder `name` (a folder being removed) without following a link; errno tells
// why when it fails.
Fd OpenSubfolder(int parent_fd, const char* name) {
  Fd fd(::openat(parent_fd, name, kFolderFlags | O_NOFOLLOW));
  if (fd.valid() || errno != EACCES)
    return fd;
  if (!OpenUpOwnFolder(parent_fd, name)) {
    errno = EACCES;
    return fd;
  }
  return Fd(::openat(parent_fd, name, kFolderFlags | O_NOFOLLOW));
}

// Where a removal may change permission bits: only inside the tree being removed, never in the
// folder that holds it.
enum class Within { kRemovedTree, kHoldingFolder };

// Removes the entry `name` of a folder with `flags` (0 or AT_REMOVEDIR), opening up the folder
// once if it is part of the removed tree and its permission bits stand in the way.
FileError UnlinkIn(int folder_fd, const char* name, int flags, Within where) {
  if (::unlinkat(folder_fd, name, flags) == 0)
    return kFileOk;
  const int error = errno;
  if (where == Within::kRemovedTree && (error == EACCES || error == EPERM) &&
      OpenUpOwnFolder(folder_fd) && ::unlinkat(folder_fd, name, flags) == 0) {
    return kFileOk;
  }
  return error;
}

bool IsFolderAt(int folder_fd, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN)
    return entry->d_type == DT_DIR;
  struct stat st;
  return ::fstatat(folder_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folder `name` of `parent_fd` with everything in it, depth first, without
// recursion: one level record per folder on the way down, one open folder at a time. Coming back
// up, the parent is reopened through ".." and checked to be the folder that was left.
class FolderTreeRemoval {
 public:
  FolderTreeRemoval(std::string shown_path, const RemovalFailure& failed)
      : top_path_(std::move(shown_path)), failed_(failed) {}

  bool Remove(int parent_fd, const std::string& name) {
    Fd fd = OpenSubfolder(parent_fd, name.c_str());
    if (!fd.valid()) {
      failed_(top_path_, errno);
      return false;
    }
    if (!Enter(std::move(fd), std::string()))
      return false;
    while (levels_.size() > 1 || !levels_.back().subfolders.empty()) {
      Level& level = levels_.back();
      if (!level.subfolders.empty()) {
        const std::string child = std::move(level.subfolders.back());
        level.subfolders.pop_back();
        Fd child_fd = OpenSubfolder(current_.get(), child.c_str());
        if (!child_fd.valid()) {
          if (errno != ENOENT) {
            failed_(PathOf(child), errno);
            level.incomplete = true;
          }
          continue;
        }
        if (!Enter(std::move(child_fd), child))
          return false;
      } else if (!Leave()) {
        return false;
      }
    }
    const bool incomplete = levels_.back().incomplete;
    current_.Reset();
    levels_.clear();
    return RemoveEmptied(parent_fd, name, incomplete, top_path_, Within::kHoldingFolder);
  }

 private:
  struct Level {
    std::string name;  // within the parent level; empty for the top folder
    struct stat identity;
    std::vector<std::string> subfolders;  // still to remove
    bool incomplete = false;              // something inside could not be removed
  };

  std::string PathOf(const std::string& entry) const {
    std::string path = top_path_;
    for (std::size_t i = 1; i < levels_.size(); ++i)
      path += "/" + levels_[i].name;
    return entry.empty() ? path : path + "/" + entry;
  }

  // Makes `fd` the current folder: removes its files and links at once and keeps its subfolders
  // for later. False only when the walk cannot go on.
  bool Enter(Fd fd, std::string name) {
    Level level{std::move(name), {}, {}, false};
    if (::fstat(fd.get(), &level.identity) != 0) {
      failed_(PathOf(level.name), errno);
      return false;
    }
    current_ = std::move(fd);
    levels_.push_back(std::move(level));
    ReadCurrent();
    return true;
  }

  void ReadCurrent() {
    Level& level = levels_.back();
    DIR* dir = ::fdopendir(::dup(current_.get()));
    if (dir == nullptr) {
      failed_(PathOf(""), errno);
      level.incomplete = true;
      return;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        continue;
      if (IsFolderAt(current_.get(), entry)) {
        level.subfolders.emplace_back(name);
      } else if (const FileError error = UnlinkIn(current_.get(), name, 0, Within::kRemovedTree);
                 error != kFileOk && error != ENOENT) {
        failed_(PathOf(name), error);
        level.incomplete = true;
      }
      errno = 0;
    }
    if (errno != 0) {
      failed_(PathOf(""), errno);
      level.incomplete = true;
    }
    ::closedir(dir);
  }

  // The current folder is done: back to its parent, and remove it there.
  bool Leave() {
    Fd parent(::openat(current_.get(), "..", kFolderFlags));
    struct stat st;
    const Level& parent_level = levels_[levels_.size() - 2];
    if (!parent.valid() || ::fstat(parent.get(), &st) != 0 ||
        !SameIdentity(st, parent_level.identity)) {
      // The tree was moved while being removed: stop rather than remove elsewhere.
      failed_(PathOf(""), parent.valid() ? EBUSY : errno);
      return false;
    }
    const Level done = std::move(levels_.back());
    levels_.pop_back();
    current_ = std::move(parent);
    const std::string done_path = PathOf(done.name);
    if (!RemoveEmptied(current_.get(), done.name, done.incomplete, done_path,
                       Within::kRemovedTree)) {
      levels_.back().incomplete = true;
    }
    return true;
  }

  // Removes a folder whose content was removed. A folder left non-empty because of a failure
  // inside is not reported again: that failure is the reason.
  bool RemoveEmptied(int parent_fd, const std::string& name, bool incomplete,
                     const std::string& path, Within where) {
    const FileError error = UnlinkIn(parent_fd, name.c_str(), AT_REMOVEDIR, where);
    if (error == kFileOk)
      return true;
    if (!(incomplete && (error == ENOTEMPTY || error == EEXIST)))
      failed_(path, error);
    return false;
  }

  std::string top_path_;
  const RemovalFailure& failed_;
  std::vector<Level> levels_;
  Fd current_;
};

}  // namespace

std::string SystemErrorReason(FileError error) {
  if (const std::string_view own = FrenchErrnoText(error); !own.empty())
    return std::string(own);
  // Otherwise the system's French text, when the machine has it.
  static const locale_t french = ::newlocale(LC_MESSAGES_MASK, "fr_FR.UTF-8", locale_t{});
  static const locale_t plain = ::newlocale(LC_MESSAGES_MASK, "C", locale_t{});
  if (french != locale_t{} && plain != locale_t{}) {
    const std::string text = ::strerror_l(error, french);
    if (text != ::strerror_l(error, plain))
      return text;
  }
  return "erreur système n° " + std::to_string(error);
}

bool EntryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsFolderEntry(const std::string& path) {
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && SameIdentity(sa, sb))
    return true;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && SameIdentity(sa, sb);
}

FileError RenameEntry(const std::string& from, const std::string& to, bool replace) {
  if (replace)
    return ::rename(from.c_str(), to.c_str()) == 0 ? kFileOk : errno;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return kFileOk;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // A file system without the atomic form: a second name first, then the first one goes.
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0)
    return errno;
  return ::unlink(from.c_str()) == 0 ? kFileOk : errno;
}

FileError RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? kFileOk : errno;
}

namespace {

FileError CopyLink(const std::string& source, const struct stat& st, const std::string& dest) {
  std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlink(source.c_str(), target.data(), target.size());
    if (n < 0)
      return errno;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      break;
    }
    target.resize(target.size() * 2);  // the link changed since lstat: read again
  }
  return ::symlink(target.c_str(), dest.c_str()) == 0 ? kFileOk : errno;
}

FileError CopyBytes(int in, int out) {
  bool kernel_copy = true;
  std::vector<char> buffer;
  for (;;) {
    if (kernel_copy) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (n > 0)
        continue;
      if (n == 0)
        return kFileOk;
      if (errno == EINTR)
        continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
        return errno;
      kernel_copy = false;  // not offered here: copy through memory from where it stopped
      buffer.resize(1 << 20);
    }
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0)
      return kFileOk;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR)
          continue;
        return errno;
      }
      done += w;
    }
  }
}

FileError CopyRegularFile(const std::string& source, const std::string& dest) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in.valid())
    return errno;
  struct stat st;
  if (::fstat(in.get(), &st) != 0)
    return errno;
  if (!S_ISREG(st.st_mode))
    return kNotARegularFile;
  Fd out(::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
  if (!out.valid())
    return errno;
  FileError error = CopyBytes(in.get(), out.get());
  // The permission bits, without set-user, set-group or sticky bits, which a copy must not grant.
  if (error == kFileOk && ::fchmod(out.get(), st.st_mode & 0777) != 0)
    error = errno;
  // On disk before anyone renames it over a file that holds data.
  if (error == kFileOk && ::fsync(out.get()) != 0)
    error = errno;
  if (::close(out.Release()) != 0 && error == kFileOk)
    error = errno;
  if (error != kFileOk)
    ::unlink(dest.c_str());
  return error;
}

}  // namespace

FileError CopyToNewEntry(const std::string& source, const std::string& dest) {
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0)
    return errno;
  if (S_ISLNK(st.st_mode))
    return CopyLink(source, st, dest);
  if (!S_ISREG(st.st_mode))
    return kNotARegularFile;
  return CopyRegularFile(source, dest);
}

bool RemovePermanently(const std::string& path, const RemovalFailure& failed) {
  // "folder/" names the folder entry itself: without the delimiter a link is not followed.
  std::string target = path;
  while (!target.empty() && target.back() == '/')
    target.pop_back();
  if (target.empty()) {
    failed(path, kRootNotRemovable);
    return false;
  }
  const std::string name = ExtractFileName(target, kPosixPathStyle);
  if (name == "." || name == "..") {
    failed(path, EINVAL);
    return false;
  }
  std::string parent = ExtractFileDir(target, kPosixPathStyle);
  const Fd parent_fd = OpenFolder(parent.empty() ? "." : parent);
  if (!parent_fd.valid()) {
    failed(path, errno);
    return false;
  }
  const FileError error = UnlinkIn(parent_fd.get(), name.c_str(), 0, Within::kHoldingFolder);
  if (error == kFileOk)
    return true;
  struct stat st;
  if (::fstatat(parent_fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISDIR(st.st_mode)) {
    failed(path, error);
    return false;
  }
  return FolderTreeRemoval(target, failed).Remove(parent_fd.get(), name);
}

}  // namespace oxl::platform
