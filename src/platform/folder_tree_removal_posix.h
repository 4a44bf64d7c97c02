// Removal of a whole folder tree on Linux, by folder handles: one folder open at a time, no
// recursion, so that neither the depth of a tree nor the length of its paths has a limit. It
// never leaves the file system it started on: a mount point inside is reported and kept.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace oxl::platform {

// Where a removal may change permission bits: only inside the tree being removed, never in the
// folder that holds it.
enum class Within { kRemovedTree, kHoldingFolder };

// Removes the entry `name` of a folder with `flags` (0 or AT_REMOVEDIR), opening up the folder
// once if it is part of the removed tree and its permission bits stand in the way.
FileError UnlinkIn(int folder_fd, const char* name, int flags, Within where);

// Removes the folder `name` of the open folder `parent_fd` with everything in it; `shown_path`
// is its path for the reports. True when it is gone.
bool RemoveFolderTree(int parent_fd, const std::string& name, const std::string& shown_path,
                      const RemovalFailure& failed);

}  // namespace oxl::platform
