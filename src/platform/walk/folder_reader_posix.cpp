// Linux folder reading on open folder handles. Each child is opened relative to its parent's
// handle, so paths of any length work and no path is resolved twice. Handles of folders that
// still have subfolders to visit stay open, up to a limit; beyond it the outermost ones are
// closed and reopened name by name when the walk comes back to them. Entries are read in large
// batches with getdents64, straight into the listing.
//
// Folder links: nothing like a path-length limit ends a walk through links on Linux, and a link
// may lead anywhere (a Wine prefix's "z:" leads to "/"). A folder link therefore counts only when
// it leads inside the root's tree (see RootTree); one that leads out is neither listed nor
// followed. A link that leads inside is listed like a folder, but entered only when its target
// is not open further up the walk and no other link has been entered to it before in this walk.
// So every folder is walked at most once through links, and the walk stays in the chosen tree.
// Only links pay for this: an ordinary folder is opened without following links, and only when
// that open finds a link is the link looked at.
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
#include "platform/walk/root_tree_posix.h"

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
  RootTree root_tree;
  FolderIdSet entered_through_links;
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

  // Takes ownership of `fd`, reads the folder and pushes it as the innermost level. A folder
  // reached through a link is entered only once per walk, and only inside the root's tree.
  bool Enter(int fd, std::string name, bool through_link, FolderListing& out) {
    const std::optional<FolderId> identity = IdentifyOpenFolder(fd);
    if (!identity)
      return CloseAndFail(fd);
    const FolderId id = *identity;
    if (open_ids.count(id) != 0)
      return CloseAndFail(fd);  // a link back up the walk
    if (through_link) {
      if (entered_through_links.count(id) != 0 || !root_tree.Holds(fd, id, open_ids))
        return CloseAndFail(fd);
      entered_through_links.insert(id);
    }
    open_ids.insert(id);
    levels.push_back({fd, id, std::move(name)});
    ++open_handles;
    out.Clear();
    ReadEntries(fd, out);
    // A folder without subfolders never opens a child: its handle is not needed any more.
    if (!out.HasFolders())
      CloseHandle(levels.back());
    KeepHandlesWithinLimit();
    return true;
  }

  void ReadEntries(int fd, FolderListing& out) {
    ReadFolderEntries(fd, filter, buffer, out, [&](const char* name) {
      return ClassifyLink(fd, name, root_tree, open_ids);
    });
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
  if (const std::optional<FolderId> id = IdentifyOpenFolder(fd))
    state_->root_tree.SetRoot(fd, *id);
  state_->entered_through_links.clear();
  return state_->Enter(fd, path, false, out);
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
  if (fd >= 0)
    return s.Enter(fd, std::move(child_name), false, out);
  if (errno != ENOTDIR && errno != ELOOP)
    return false;
  // Not an ordinary folder: a link, which the listing showed leading to a folder.
  const int target = ::openat(parent, child_name.c_str(), kOpenFlags);
  if (target < 0)
    return false;
  return s.Enter(target, std::move(child_name), true, out);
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
