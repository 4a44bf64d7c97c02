// Linux folder reading on open folder handles. Each child is opened relative to its parent's
// handle, so paths of any length work and no path is resolved twice. Handles of folders that
// still have subfolders to visit stay open, up to a limit; beyond it the outermost ones are
// closed and reopened name by name when the walk comes back to them. Entries are read in large
// batches with getdents64, straight into the listing.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/folder_reader.h"

namespace oxl::platform {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr std::size_t kMaxOpenHandles = 64;
constexpr std::size_t kReadBufferSize = 64 * 1024;

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
  }
};

struct Level {
  int fd = -1;
  FolderId id{};
  std::string name;  // name within the parent level; the root keeps its whole path
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

struct FolderTreeReader::State {
  EntryFilter filter;
  std::vector<Level> levels;
  std::unordered_set<FolderId, FolderIdHash> open_ids;
  std::size_t open_handles = 0;
  std::size_t outermost_maybe_open = 0;  // no level below this index holds a handle
  std::vector<char> buffer = std::vector<char>(kReadBufferSize);

  void CloseHandle(Level& level) {
    if (level.fd >= 0) {
      ::close(level.fd);
      level.fd = -1;
      --open_handles;
    }
  }

  void KeepHandlesWithinLimit() {
    while (open_handles > kMaxOpenHandles && outermost_maybe_open + 1 < levels.size()) {
      CloseHandle(levels[outermost_maybe_open++]);
    }
  }

  // Gives the innermost level a handle again if it was closed to save handles: walks down from
  // the nearest open level, one name at a time, checking that each folder is still the same one.
  bool ReopenInnermost() {
    std::size_t open = levels.size() - 1;
    while (levels[open].fd < 0) {
      if (open == 0) {
        const int fd = ::open(levels[0].name.c_str(), kOpenFlags);
        if (fd < 0 || !SameFolder(fd, levels[0].id))
          return CloseAndFail(fd);
        levels[0].fd = fd;
        ++open_handles;
        break;
      }
      --open;
    }
    for (std::size_t i = open + 1; i < levels.size(); ++i) {
      const int fd = ::openat(levels[i - 1].fd, levels[i].name.c_str(), kOpenFlags);
      if (fd < 0 || !SameFolder(fd, levels[i].id))
        return CloseAndFail(fd);
      levels[i].fd = fd;
      ++open_handles;
    }
    outermost_maybe_open = std::min(outermost_maybe_open, open);
    KeepHandlesWithinLimit();
    return levels.back().fd >= 0;
  }

  static bool SameFolder(int fd, const FolderId& id) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && FolderId{st.st_dev, st.st_ino} == id;
  }

  static bool CloseAndFail(int fd) {
    if (fd >= 0)
      ::close(fd);
    return false;
  }

  // Takes ownership of `fd`, reads the folder and pushes it as the innermost level.
  bool Enter(int fd, std::string name, FolderListing& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
      return CloseAndFail(fd);
    const FolderId id{st.st_dev, st.st_ino};
    if (open_ids.count(id) != 0)
      return CloseAndFail(fd);  // a link back up the walk
    out.Clear();
    ReadEntries(fd, out);
    open_ids.insert(id);
    levels.push_back({fd, id, std::move(name)});
    ++open_handles;
    // A folder without subfolders never opens a child: its handle is not needed any more.
    if (!out.HasFolders())
      CloseHandle(levels.back());
    KeepHandlesWithinLimit();
    return true;
  }

  void ReadEntries(int fd, FolderListing& out) {
    for (;;) {
      const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
      if (got <= 0)
        return;  // end of folder, or an error that ends this folder quietly
      for (ssize_t pos = 0; pos < got;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + pos);
        pos += entry->d_reclen;
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name))
          continue;
        if (filter == EntryFilter::kVisibleFolders && name[0] == '.')
          continue;
        bool is_folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
          // A link counts as what it leads to; a dangling link is a file.
          struct stat st;
          is_folder = ::fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (filter == EntryFilter::kVisibleFolders && !is_folder)
          continue;
        out.Add(std::string_view(name, std::strlen(name)), is_folder);
      }
    }
  }
};

FolderTreeReader::FolderTreeReader(EntryFilter filter) : state_(std::make_unique<State>()) {
  state_->filter = filter;
}

FolderTreeReader::~FolderTreeReader() {
  while (!state_->levels.empty())
    Close();
}

bool FolderTreeReader::OpenRoot(const std::string& path, FolderListing& out) {
  const int fd = ::open(path.c_str(), kOpenFlags);
  if (fd < 0)
    return false;
  return state_->Enter(fd, path, out);
}

bool FolderTreeReader::OpenChild(std::string_view name, const std::string& /*path*/,
                                 FolderListing& out) {
  State& s = *state_;
  if (s.levels.empty())
    return false;
  if (s.levels.back().fd < 0 && !s.ReopenInnermost())
    return false;
  std::string child_name(name);
  const int fd = ::openat(s.levels.back().fd, child_name.c_str(), kOpenFlags);
  if (fd < 0)
    return false;
  return s.Enter(fd, std::move(child_name), out);
}

void FolderTreeReader::Close() {
  State& s = *state_;
  if (s.levels.empty())
    return;
  s.CloseHandle(s.levels.back());
  s.open_ids.erase(s.levels.back().id);
  s.levels.pop_back();
  s.outermost_maybe_open = std::min(s.outermost_maybe_open, s.levels.size());
}

}  // namespace oxl::platform
