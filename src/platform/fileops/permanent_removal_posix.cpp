#include "platform/fileops/permanent_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"
#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Which mounted file system an open folder belongs to: the mount's own number where the kernel
// tells it, which also tells a bind mount of the same disk apart, else the device.
struct Mount {
  bool by_id = false;
  std::uint64_t value = 0;
  bool operator==(const Mount&) const = default;
};

Mount MountOf(int fd) {
  struct statx stx;
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) != 0)
    return {};
  if ((stx.stx_mask & STATX_MNT_ID) != 0)
    return {true, stx.stx_mnt_id};
  return {false, (static_cast<std::uint64_t>(stx.stx_dev_major) << 32) | stx.stx_dev_minor};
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
UniqueFd OpenSubfolder(int parent_fd, const char* name) {
  UniqueFd fd(::openat(parent_fd, name, kFolderFlags | O_NOFOLLOW));
  if (fd.valid() || errno != EACCES)
    return fd;
  if (!OpenUpOwnFolder(parent_fd, name)) {
    errno = EACCES;
    return fd;
  }
  return UniqueFd(::openat(parent_fd, name, kFolderFlags | O_NOFOLLOW));
}

// Where a removal may change permission bits: only inside the tree being removed, never in the
// folder that holds it.
enum class Within { kRemovedTree, kHoldingFolder };

// Removes the entry `name` of a folder with `flags` (0 or AT_REMOVEDIR), opening up the folder
// once if it is part of the removed tree and its permission bits stand in the way.
[[nodiscard]] FileError UnlinkIn(int folder_fd, const char* name, int flags, Within where) {
  if (::unlinkat(folder_fd, name, flags) == 0)
    return {};
  const int error = errno;
  if (where == Within::kRemovedTree && (error == EACCES || error == EPERM) &&
      OpenUpOwnFolder(folder_fd) && ::unlinkat(folder_fd, name, flags) == 0) {
    return {};
  }
  return ErrnoError(error);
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
  FolderTreeRemoval(std::string shown_path, const RemovalFailure& failed, const TreeScope& scope)
      : top_path_(std::move(shown_path)), failed_(failed), scope_(scope) {}

  bool Remove(int parent_fd, const std::string& name) {
    UniqueFd fd = OpenSubfolder(parent_fd, name.c_str());
    if (!fd.valid()) {
      failed_(top_path_, ErrnoError(errno));
      return false;
    }
    top_mount_ = MountOf(fd.get());
    if (!(top_mount_ == MountOf(parent_fd))) {
      failed_(top_path_, FileErrc::kMountPoint);  // another file system is mounted there
      return false;
    }
    if (!Enter(std::move(fd), std::string()))
      return false;
    while (levels_.size() > 1 || !levels_.back().subfolders.empty()) {
      Level& level = levels_.back();
      if (!level.subfolders.empty()) {
        const std::string child = std::move(level.subfolders.back());
        level.subfolders.pop_back();
        UniqueFd child_fd = OpenSubfolder(current_.get(), child.c_str());
        if (!child_fd.valid()) {
          if (errno != ENOENT) {
            failed_(PathOf(child), ErrnoError(errno));
            level.incomplete = true;
          }
          continue;
        }
        if (!(MountOf(child_fd.get()) == top_mount_)) {
          failed_(PathOf(child), FileErrc::kMountPoint);
          level.incomplete = true;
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
  bool Enter(UniqueFd fd, std::string name) {
    Level level{std::move(name), {}, {}, false};
    if (::fstat(fd.get(), &level.identity) != 0) {
      failed_(PathOf(level.name), ErrnoError(errno));
      return false;
    }
    // A folder the search walked that is no longer the one it walked (a share's server moved it
    // and put another there): nothing more of the tree is removed.
    if (const FileError moved = CheckFolderBeforeChange(scope_, fd.get(), PathOf(level.name) + "/");
        moved) {
      failed_(PathOf(level.name), moved);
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
      failed_(PathOf(""), ErrnoError(errno));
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
                 error && error != std::errc::no_such_file_or_directory) {
        failed_(PathOf(name), error);
        level.incomplete = true;
      }
      errno = 0;
    }
    if (errno != 0) {
      failed_(PathOf(""), ErrnoError(errno));
      level.incomplete = true;
    }
    ::closedir(dir);
  }

  // The current folder is done: back to its parent, and remove it there.
  bool Leave() {
    UniqueFd parent(::openat(current_.get(), "..", kFolderFlags));
    struct stat st;
    const Level& parent_level = levels_[levels_.size() - 2];
    if (!parent.valid() || ::fstat(parent.get(), &st) != 0 ||
        !SameIdentity(st, parent_level.identity)) {
      // The tree was moved while being removed: stop rather than remove elsewhere.
      failed_(PathOf(""), ErrnoError(parent.valid() ? EBUSY : errno));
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
    if (!error)
      return true;
    if (!(incomplete &&
          (error == std::errc::directory_not_empty || error == std::errc::file_exists)))
      failed_(path, error);
    return false;
  }

  std::string top_path_;
  const RemovalFailure& failed_;
  const TreeScope& scope_;
  std::vector<Level> levels_;
  UniqueFd current_;
  Mount top_mount_;
};

}  // namespace

bool RemovePermanently(const std::string& path, const RemovalFailure& failed, Removal what,
                       const TreeScope& scope, bool /*system_boxes: Linux has no boxes*/) {
  // "folder/" names the folder entry itself: without the delimiter a link is not followed.
  const std::string target = ExcludeTrailingPathDelimiter(path, kPosixPathStyle);
  if (target.empty() || target == "/") {
    failed(path, FileErrc::kRootNotRemovable);
    return false;
  }
  Place place;
  if (const FileError error = ResolvePlace(scope, target, place); error) {
    failed(path, error);
    return false;
  }
  const int folder = place.folder.get();
  const char* name = place.name.c_str();
  if (const FileError moved = CheckBeforeChange(scope, place); moved) {
    failed(path, moved);
    return false;
  }
  // Whatever is removed below, the holding folder's own change is recorded once it is done.
  struct RecordAfter {
    const TreeScope& scope;
    const Place& place;
    ~RecordAfter() { AfterOwnChange(scope, place); }
  } record_after{scope, place};
  const FileError error = UnlinkIn(folder, name, 0, Within::kHoldingFolder);
  if (!error)
    return true;
  struct stat st;
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
    failed(path, error);
    return false;
  }
  if (what == Removal::kFileOnly) {
    failed(path, FileErrc::kNowAFolder);
    return false;
  }
  return FolderTreeRemoval(target, failed, scope).Remove(folder, place.name);
}

}  // namespace oxl::platform
