#include "platform/fileops/tree_scope_posix.h"

#include "platform/text/path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

namespace oxl::platform {

namespace {

constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

UniqueFd Duplicate(int fd) {
  return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    if (end > pos)
      parts.push_back(path.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// Why a path that names no entry of its own ("." or "..", the top of the file system, the root
// itself) is refused.
[[nodiscard]] FileError Refused(const TreeScope::State& scope) {
  if (scope.anywhere)
    return ErrnoError(EINVAL);
  return FileErrc::kOutsideTree;
}

// True when the open folder `fd` is the root of the scope or lies below it.
bool InsideTree(const TreeScope::State& scope, int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return false;
  const std::lock_guard<std::mutex> hold(scope.tree_lock);
  return scope.tree.Holds(fd, FolderId{st.st_dev, st.st_ino}, {});
}

// One step down from `folder` to its subfolder `name`, creating it on request. A link is
// followed only when it stays inside the tree (always, for a scope without a tree).
[[nodiscard]] FileError StepDown(const TreeScope::State& scope, UniqueFd& folder,
                                 std::string_view part, bool create) {
  const std::string name(part);
  if (name == "." || name == "..")
    return Refused(scope);
  struct stat st;
  if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT || !create)
      return ErrnoError(errno);
    if (::mkdirat(folder.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
      return ErrnoError(errno);
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return ErrnoError(errno);
  }
  if (S_ISLNK(st.st_mode)) {
    UniqueFd next(::openat(folder.get(), name.c_str(), kPathFlags));
    if (!next.valid())
      return ErrnoError(errno);
    if (!scope.anywhere && !InsideTree(scope, next.get()))
      return FileErrc::kOutsideTree;
    folder = std::move(next);
    return {};
  }
  if (!S_ISDIR(st.st_mode))
    return ErrnoError(ENOTDIR);
  // Without following: a folder swapped for a link since fstatat fails here instead.
  UniqueFd next(::openat(folder.get(), name.c_str(), kPathFlags | O_NOFOLLOW));
  if (!next.valid())
    return ErrnoError(errno);
  folder = std::move(next);
  return {};
}

[[nodiscard]] FileError WalkDown(const TreeScope::State& scope, UniqueFd& folder,
                                 const std::vector<std::string_view>& parts, bool create) {
  for (const std::string_view part : parts) {
    if (const FileError error = StepDown(scope, folder, part, create); error)
      return error;
  }
  return {};
}

// The kernel's own beneath-the-root resolution, in one call. Absolute links, links that pass
// outside on their way and paths too long for one call make it refuse; the caller then goes
// folder by folder.
UniqueFd OpenBeneath(int root_fd, const std::string& relative, int flags = kPathFlags) {
  struct open_how how = {};
  how.flags = static_cast<std::uint64_t>(flags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return UniqueFd(
      static_cast<int>(::syscall(SYS_openat2, root_fd, relative.c_str(), &how, sizeof how)));
}

}  // namespace

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

UniqueFd OpenFolderAnywhere(const std::string& path) {
  UniqueFd fd(::open(path.empty() ? "." : path.c_str(), kPathFlags));
  if (fd.valid() || errno != ENAMETOOLONG)
    return fd;
  fd = UniqueFd(::open(path[0] == '/' ? "/" : ".", kPathFlags));
  static const TreeScope::State anywhere;
  if (fd.valid()) {
    if (const FileError refused = WalkDown(anywhere, fd, Components(path), false); refused)
      fd.Reset();
  }
  return fd;
}

TreeScope::TreeScope() : state_(std::make_unique<State>()) {}

std::optional<FolderIdentity> IdentifyFolder(const std::string& path) {
  const UniqueFd fd = OpenFolderAnywhere(path);
  struct stat st;
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
    return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

TreeScope::TreeScope(const std::string& root, const std::optional<FolderIdentity>& expected,
                     std::shared_ptr<const WalkedFolders> walked)
    : state_(std::make_unique<State>()), watch_(std::move(walked)) {
  state_->anywhere = false;
  state_->root = root;
  if (state_->root.empty() || state_->root.back() != '/')
    state_->root.push_back('/');
  state_->root_fd = OpenFolderAnywhere(root);
  struct stat st;
  if (!state_->root_fd.valid() || ::fstat(state_->root_fd.get(), &st) != 0) {
    state_->open_error = ErrnoError(errno != 0 ? errno : ENOENT);
    return;
  }
  const FolderIdentity now{static_cast<std::uint64_t>(st.st_dev),
                           static_cast<std::uint64_t>(st.st_ino)};
  state_->root_kind = KindOfFileSystem(state_->root_fd.get());
  state_->root_numbers_follow_path = InodeNumbersFollowOnlyThePath(state_->root_fd.get());
  // Where the client makes the root's inode number up for its path, it may have made up another
  // since the search, once the kernel had forgotten the root: there the folder watch tells the
  // root walked by the server's times instead.
  if (expected && !(*expected == now) && !state_->root_numbers_follow_path) {
    state_->open_error = FileErrc::kOutsideTree;
    return;
  }
  state_->identity = now;
  state_->root_device = st.st_dev;
  state_->tree.SetRoot(state_->root_fd.get(), FolderId{st.st_dev, st.st_ino});
  VouchForRoot(*this);
}

FileError TreeScope::RootStillInPlace() const {
  const State& scope = *state_;
  if (scope.anywhere || scope.open_error)
    return {};  // a root that could not be opened makes every path fail with its reason
  // Every path is resolved from the root's open folder. On a local file system it stays the
  // folder the search walked wherever that folder goes; on a share served by path it leads
  // wherever the path leads now, and its identity tells.
  struct stat st;
  if (::fstat(scope.root_fd.get(), &st) != 0 ||
      !(FolderIdentity{static_cast<std::uint64_t>(st.st_dev),
                       static_cast<std::uint64_t>(st.st_ino)} == scope.identity)) {
    return FileErrc::kRootMoved;
  }
  return {};
}

TreeScope::~TreeScope() = default;

const TreeScope& TreeScope::Anywhere() {
  static const TreeScope anywhere;
  return anywhere;
}

FileError ResolvePlace(const TreeScope& tree, const std::string& path, Place& out,
                       bool create_folders, bool listable) {
  const TreeScope::State& scope = tree.state();
  const std::string trimmed = ExcludeTrailingPathDelimiter(path, kPosixPathStyle);
  std::string_view rest = trimmed;
  UniqueFd anywhere_top;
  int top = -1;  // the folder the rest of the path is resolved from, not owned
  if (scope.anywhere) {
    if (rest.empty())
      return ErrnoError(ENOENT);
    anywhere_top = UniqueFd(::open(rest[0] == '/' ? "/" : ".", kPathFlags));
    if (!anywhere_top.valid())
      return ErrnoError(errno);
    top = anywhere_top.get();
  } else {
    if (scope.open_error)
      return scope.open_error;
    if (rest.size() <= scope.root.size() || rest.substr(0, scope.root.size()) != scope.root)
      return FileErrc::kOutsideTree;
    rest.remove_prefix(scope.root.size());
    top = scope.root_fd.get();
  }
  std::vector<std::string_view> parts = Components(rest);
  if (parts.empty())
    return Refused(scope);  // the top of the file system, or the root
  out.name = std::string(parts.back());
  out.folder_path.assign(trimmed, 0, trimmed.size() - out.name.size());
  parts.pop_back();
  if (out.name == "." || out.name == "..")
    return Refused(scope);
  const auto owned_top = [&] {
    return anywhere_top.valid() ? std::move(anywhere_top) : Duplicate(top);
  };
  UniqueFd folder;
  if (parts.empty()) {
    folder = owned_top();
  } else {
    const std::string folder_part(rest.substr(
        0, static_cast<std::size_t>(parts.back().data() + parts.back().size() - rest.data())));
    const auto open_fast = [&](int flags) {
      return scope.anywhere ? UniqueFd(::openat(top, folder_part.c_str(), flags))
                            : OpenBeneath(top, folder_part, flags);
    };
    constexpr int kListableFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    folder = open_fast(listable ? kListableFlags : kPathFlags);
    out.readable = listable && folder.valid();
    if (!folder.valid() && listable && errno == EACCES)
      folder = open_fast(kPathFlags);  // a folder that may be searched but not read
    if (!folder.valid()) {
      const int error = errno;
      if (!create_folders && (error == ENOENT || error == ENOTDIR || error == EACCES))
        return ErrnoError(error);
      folder = owned_top();
      if (!folder.valid())
        return ErrnoError(errno);
      if (const FileError walked = WalkDown(scope, folder, parts, create_folders); walked)
        return walked;
    }
  }
  if (!folder.valid())
    return ErrnoError(errno);
  out.folder = std::move(folder);
  return {};
}

}  // namespace oxl::platform
