// One entry's folder, resolved once beneath the search root, and the questions and changes a
// command makes in it by name. On a share every full path costs a round trip per folder on the
// way; here the way is walked once (Linux: the folder stays open and every later step is made
// relative to it), and one status query tells whether a name exists, what it is and which file
// it is, so that no step asks again what an earlier one learned.
//
// Each object belongs to the one thread that made it; different objects may be used on
// different threads at once, over the same TreeScope.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::platform {

class EntryFolder {
 public:
  // Resolves once the folder that holds `entry` (a trailing delimiter is ignored) beneath the
  // scope's root; with `create_missing`, the missing folders of its chain are created on the way.
  // A folder that leads out of the tree, or cannot be reached, leaves error() set and every
  // operation failing with it.
  EntryFolder(const TreeScope& scope, const std::string& entry, bool create_missing = false);
  ~EntryFolder();
  EntryFolder(const EntryFolder&) = delete;
  EntryFolder& operator=(const EntryFolder&) = delete;

  [[nodiscard]] FileError error() const { return error_; }
  // The folder's path, ending with the delimiter, and the entry's name in it.
  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }

  // The status of the name `name` of this folder.
  EntryStatus Stat(const std::string& name) const;
  // True when the file `name` of this folder can be read now: asked of the server itself where
  // a share's client answers status questions from what it keeps (rclone keeps a name it
  // renamed a file to, though its server has since moved that file on). A link is taken as it
  // stands.
  bool OpensNow(const std::string& name) const;
  // The names the folder lists, each exactly as the listing gives it (never "." or "..").
  [[nodiscard]] FileError ListNames(std::vector<std::string>& names) const;
  // True where the folder lies on a file system known to rename over a file in one step and to
  // keep every name exactly as given: Linux's local disks, the system's own SMB and NFS clients
  // for the renames, Windows' local drives. False on the FUSE clients of shares (smbnetfs,
  // gvfs, sshfs, rclone), which carry out a rename over a file as a removal then a rename and
  // may take one spelling of a name for another, and on file systems the program does not know.
  bool OnKnownLocalFileSystem() const;
  // Removes one file or link of this folder (never a folder). A client that says the file is
  // busy for a moment after it was closed is asked again.
  [[nodiscard]] FileError RemoveFile(const std::string& name) const;
  // Renames `from` to `to` within this folder, replacing an existing `to` only with `replace`.
  [[nodiscard]] FileError Rename(const std::string& from, const std::string& to,
                                 bool replace) const;
  // CopyIntoPlace (file_ops.h) of `source`, whose status `source_status` was asked already, to
  // the name `name` of this folder; `request.temporary` is a name of this folder.
  [[nodiscard]] FileError CopyInto(const std::string& source, const EntryStatus& source_status,
                                   const std::string& name, const CopyRequest& request) const;

  // The changes made through this folder from Begin to End come in a row, nothing else changing
  // the folder meanwhile: on a share, the folder's own stamp, which only a later entry there
  // compares, is asked once after the last of them rather than after each (the folder that
  // vouches for it is still asked after each). Ended at the latest with the object.
  void BeginChangesInARow() const;
  void EndChangesInARow() const;

  struct State;

 private:
  std::string path_;
  std::string name_;
  FileError error_;
  std::unique_ptr<State> state_;
};

// BeginChangesInARow for the life of the object, EndChangesInARow after.
class ChangesInARow {
 public:
  explicit ChangesInARow(const EntryFolder& folder) : folder_(folder) {
    folder_.BeginChangesInARow();
  }
  ~ChangesInARow() { folder_.EndChangesInARow(); }
  ChangesInARow(const ChangesInARow&) = delete;
  ChangesInARow& operator=(const ChangesInARow&) = delete;

 private:
  const EntryFolder& folder_;
};

}  // namespace oxl::platform
