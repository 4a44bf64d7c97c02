// Linux folder reading on open folder handles. Each child is opened relative to its parent's
// handle, so paths of any length work and no path is resolved twice. Handles of folders that
// still have subfolders to visit stay open, up to a limit; beyond it the outermost ones are
// closed and reopened name by name when the walk comes back to them. Entries are read in large
// batches with getdents64, straight into the listing.
//
// Folder links: nothing like a path-length limit ends a walk through links on Linux, and a link
// may lead anywhere (a Wine prefix's "z:" leads to "/"). A folder link is therefore neither
// listed nor followed: one leading out of the root's tree would take the walk out of the chosen
// tree, one leading inside would list a folder the walk lists where it lies a second time. Every
// folder is opened without following links; one that turned into a link since it was listed is
// not entered.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/walk/folder_entries_posix.h"
#include "platform/walk/folder_reader.h"

namespace oxl::platform {

namespace {

constexpr int kOpenFlags = kFolderOpenFlags;
constexpr std::size_t kMaxOpenHandles = 64;

struct Level {
  int fd = -1;
  FolderId id{};
  std::string name;  // name within the parent level; the root keeps its whole path
};

}  // namespace

struct FolderTreeReader::State {
  EntryFilter filter;
  std::vector<Level> levels;
  FolderIdSet open_ids;
  std::size_t open_handles = 0;
  std::size_t outermost_maybe_open = 0;  // no level below this index holds a handle
  std::vector<char> buffer;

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

  static bool SameFolder(int fd, const FolderId& id) { return IdentifyOpenFolder(fd) == id; }

  static bool CloseAndFail(int fd) {
    if (fd >= 0)
      ::close(fd);
    return false;
  }

  // Takes ownership of `fd`, reads the folder and pushes it as the innermost level.
  bool Enter(int fd, std::string name, FolderListing& out) {
    FolderStamp stamp;
    const std::optional<FolderId> identity = IdentifyOpenFolder(fd, &stamp);
    if (!identity)
      return CloseAndFail(fd);
    const FolderId id = *identity;
    if (open_ids.count(id) != 0)
      return CloseAndFail(fd);  // a folder moved under the walk, back up into its own ancestry
    if (!ReadEntries(fd, out))
      return CloseAndFail(fd);  // a folder whose listing fails is no empty folder
    open_ids.insert(id);
    levels.push_back({fd, id, std::move(name)});
    ++open_handles;
    out.SetStamp(stamp);
    // A folder without subfolders never opens a child: its handle is not needed any more.
    if (!out.HasFolders())
      CloseHandle(levels.back());
    KeepHandlesWithinLimit();
    return true;
  }

  bool ReadEntries(int fd, FolderListing& out) {
    return ReadFolderEntries(fd, filter, buffer, out,
                             [&](const char* name) { return ClassifyLink(fd, name); });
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
  const int parent = s.levels.back().fd;
  const int fd = ::openat(parent, child_name.c_str(), kOpenFlags | O_NOFOLLOW);
  if (fd < 0)
    return false;  // gone, refused, or a link now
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
