#include "platform/walk/root_tree_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

namespace {

// Only search permission on a folder is needed to take its parent this way, not read permission.
constexpr int kParentFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::optional<FolderId> Identify(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}

// Calls `visit` for each folder above the one open as `fd`, nearest first, until it returns true
// or the system's root (its own parent) has been visited. False when the way up broke off or
// reached the top without `visit` stopping it.
template <typename Visit>
bool ClimbFrom(int fd, const FolderId& id, Visit visit) {
  UniqueFd current(::openat(fd, "..", kParentFlags));
  FolderId below = id;
  while (current.valid()) {
    const std::optional<FolderId> parent = Identify(current.get());
    if (!parent || *parent == below)
      break;  // "/" is its own parent
    if (visit(*parent))
      return true;
    current = UniqueFd(::openat(current.get(), "..", kParentFlags));
    below = *parent;
  }
  return false;
}

}  // namespace

void RootTree::SetRoot(int root_fd, const FolderId& root) {
  root_ = root;
  above_root_.clear();
  verdicts_.clear();
  ClimbFrom(root_fd, root, [this](const FolderId& parent) {
    above_root_.insert(parent);
    return false;
  });
}

std::optional<bool> RootTree::Known(const FolderId& id, const FolderIdSet& inside) const {
  if (id == root_ || inside.count(id) != 0)
    return true;
  if (above_root_.count(id) != 0)
    return false;
  const auto verdict = verdicts_.find(id);
  if (verdict != verdicts_.end())
    return verdict->second;
  return std::nullopt;
}

bool RootTree::Holds(int folder_fd, const FolderId& id, const FolderIdSet& inside) {
  if (const std::optional<bool> known = Known(id, inside))
    return *known;
  // The path from a folder up to "/" passes the root, if at all, before any folder above the
  // root: the first folder met that is known either way decides.
  std::vector<FolderId> met{id};
  bool holds = false;
  ClimbFrom(folder_fd, id, [&](const FolderId& parent) {
    if (const std::optional<bool> known = Known(parent, inside)) {
      holds = *known;
      return true;
    }
    met.push_back(parent);
    return false;
  });
  for (const FolderId& folder : met)
    verdicts_[folder] = holds;
  return holds;
}

}  // namespace oxl::platform
