// Whether a folder lies inside the tree below a search root, on Linux, decided by file identity
// (device and inode) rather than by path text: the folder is the root itself, or the root is met
// on the way up from the folder through "..", one parent at a time, as the kernel resolves "..".
// So a link's target counts for what it resolves to, whatever the link's text or the links,
// "." and ".." on the way; a folder reached only through another file system's mount of the same
// data (a bind mount outside the root) does not count.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace oxl::platform {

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

using FolderIdSet = std::unordered_set<FolderId, FolderIdHash>;

class RootTree {
 public:
  // Takes the root from its open folder `root_fd` (not kept) and notes the folders above it, up
  // to the system's root.
  void SetRoot(int root_fd, const FolderId& root);

  // True when the folder open as `folder_fd` (not kept), whose identity is `id`, is the root or
  // lies below it. `inside` holds folders the caller already knows to lie inside (the folders
  // its walk has open): the way up stops there. A folder whose way up cannot be followed (a
  // parent that cannot be searched) does not count as inside. Verdicts are remembered for the
  // folders met on the way up, so links that share a target or a branch cost one climb.
  bool Holds(int folder_fd, const FolderId& id, const FolderIdSet& inside);

  // What Holds would answer for `id` without climbing: nothing when only a climb can tell.
  std::optional<bool> Known(const FolderId& id, const FolderIdSet& inside) const;

 private:
  FolderId root_{};
  FolderIdSet above_root_;  // the root's parent, its parent, ... "/"
  std::unordered_map<FolderId, bool, FolderIdHash> verdicts_;  // folders met on earlier climbs
};

}  // namespace oxl::platform
