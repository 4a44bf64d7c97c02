// How the Linux file operations reach an entry: the open folder that holds it and its name in
// that folder, resolved within a TreeScope. Every change is then made relative to that folder
// (unlinkat, renameat2, linkat...), so that no path is looked up twice and no length limit
// applies.
#pragma once

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <string>

#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system_kind_posix.h"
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
  // The root's file system, asked once as it opens: on a share's client every question of the
  // kind is a round trip, and the open root keeps its file system, and so its device number,
  // for the scope's life.
  dev_t root_device = 0;
  FileSystemKind root_kind = FileSystemKind::kOther;
  bool root_numbers_follow_path = false;  // InodeNumbersFollowOnlyThePath, asked once
};

struct Place {
  UniqueFd folder;          // handle of the folder that holds the entry (O_PATH unless `readable`)
  std::string name;         // the entry's name in it
  bool readable = false;    // `folder` is open for reading: it can be listed as it is
  std::string folder_path;  // the folder's path, with its delimiter, as the entry's path gives it
  // How changes in the folder are checked (CheckBeforeChange), once asked.
  mutable std::optional<bool> changes_stay_in_folder;
  mutable bool stamp_fresh = false;  // its stamp was read just after the last change there
  mutable int rows = 0;              // changes in a row (nested): the own stamp after the last
  mutable bool own_stamp_due = false;
};

// The kind of the file system of the open folder `fd` of the scope's tree: the root's, asked
// once, where `fd` lies on the root's file system; asked of `fd` elsewhere (a mount within the
// tree, a scope without a tree).
FileSystemKind KindOfFolderIn(const TreeScope& scope, int fd);

// Empty when the folder of `place` is still the one the search walked, as far as its file system
// shows (FolderWatch); kFolderMoved otherwise. Where changes made through an open folder stay in
// that folder wherever it goes (local disks, NFS), its identity is enough, and the kernel holds
// it. Elsewhere (the share clients, which act on paths) the folder's stamp is asked of the file
// system itself, past the attributes the kernel keeps for a while.
[[nodiscard]] FileError CheckBeforeChange(const TreeScope& scope, const Place& place);
// The same for the open folder `fd` of the path `folder_path` (with its delimiter).
[[nodiscard]] FileError CheckFolderBeforeChange(const TreeScope& scope, int fd,
                                                const std::string& folder_path);
// Tells the scope's watch the stamp of the folder that holds its root, as it is now.
void VouchForRoot(TreeScope& scope);
// After a change made in the folder of `place`: what the folder shows now is what it should show.
void AfterOwnChange(const TreeScope& scope, const Place& place);

// The changes made through `place` from now on come in a row, nothing else changing its folder
// until EndOwnChangesInRow: the folder that vouches for it is still asked after each, but the
// folder's own stamp, which only a later entry there compares, once after the last.
void BeginOwnChangesInRow(const Place& place);
void EndOwnChangesInRow(const TreeScope& scope, const Place& place);

// `change` (returning a FileError) made in the folder of `place`, checked before and recorded
// after.
template <typename Change>
[[nodiscard]] FileError ChangeIn(const TreeScope& scope, const Place& place, const Change& change) {
  if (const FileError moved = CheckBeforeChange(scope, place); moved)
    return moved;
  const FileError error = change();
  AfterOwnChange(scope, place);
  return error;
}

// Finds the folder holding `path` (a trailing delimiter is ignored) and the path's last name.
// With `create_folders`, missing folders of the chain are created on the way, within the tree.
// Fails with kOutsideTree when the path is not below the scope's root or when one of its folders
// is a link that leads out of the tree. With `listable`, the folder is opened for reading where
// its permission bits allow, so that it can be listed without opening it again.
[[nodiscard]] FileError ResolvePlace(const TreeScope& scope, const std::string& path, Place& out,
                                     bool create_folders = false, bool listable = false);

// Opens the folder `path` itself, following links, whatever its length (O_PATH).
UniqueFd OpenFolderAnywhere(const std::string& path);

bool SameIdentity(const struct stat& a, const struct stat& b);

}  // namespace oxl::platform
