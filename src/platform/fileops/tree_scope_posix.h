// How the Linux file operations reach an entry: the open folder that holds it and its name in
// that folder, resolved within a TreeScope. Every change is then made relative to that folder
// (unlinkat, renameat2, linkat...), so that no path is looked up twice and no length limit
// applies.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <string>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope.h"
#include "platform/walk/root_tree_posix.h"
#include "platform/walk/unique_fd_posix.h"

namespace oxl::platform {

struct TreeScope::State {
  bool anywhere = true;
  std::string root;              // ends with "/"
  UniqueFd root_fd;              // O_PATH
  mutable RootTree tree;         // judges where the links met on the way lead
  mutable std::mutex tree_lock;  // several entries of a command may be resolved at once
  FileError open_error;          // why the root could not be opened
  FolderIdentity identity{};     // the root's, once open
};

struct Place {
  UniqueFd folder;        // handle of the folder that holds the entry (O_PATH unless `readable`)
  std::string name;       // the entry's name in it
  bool readable = false;  // `folder` is open for reading: it can be listed as it is
};

// Finds the folder holding `path` (a trailing delimiter is ignored) and the path's last name.
// With `create_folders`, missing folders of the chain are created on the way, within the tree.
// Fails with kOutsideTree when the path is not below the scope's root or when one of its folders
// is a link that leads out of the tree. With `listable`, the folder is opened for reading where
// its permission bits allow, so that it can be listed without opening it again.
FileError ResolvePlace(const TreeScope& scope, const std::string& path, Place& out,
                       bool create_folders = false, bool listable = false);

// Opens the folder `path` itself, following links, whatever its length (O_PATH).
UniqueFd OpenFolderAnywhere(const std::string& path);

bool SameIdentity(const struct stat& a, const struct stat& b);

}  // namespace oxl::platform
