// The checks of FolderWatch on Linux: what an open folder shows of itself now.
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/fileops/file_system_kind_posix.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/walk/folder_entries_posix.h"

namespace oxl::platform {

namespace {

// `fresh`: asked of the file system itself; a FUSE client is sent the request even where the
// kernel still holds the folder's attributes.
std::optional<FolderStamp> StampNow(int fd, bool fresh) {
  struct statx st;
  const int sync = fresh ? AT_STATX_FORCE_SYNC : AT_STATX_DONT_SYNC;
  if (::statx(fd, "", AT_EMPTY_PATH | sync, STATX_INO | STATX_MTIME | STATX_CTIME, &st) != 0)
    return std::nullopt;
  return StampOf(st);
}

bool ChangesStayInFolder(const Place& place) {
  if (!place.changes_stay_in_folder) {
    const FileSystemKind kind = KindOfFileSystem(place.folder.get());
    place.changes_stay_in_folder =
        kind == FileSystemKind::kLocalDisk || kind == FileSystemKind::kNfs;
  }
  return *place.changes_stay_in_folder;
}

}  // namespace

FileError CheckFolderBeforeChange(const TreeScope& scope, int fd, const std::string& folder_path) {
  const FolderWatch& watch = scope.watch();
  if (!watch.Watches(folder_path))
    return {};
  const FileSystemKind kind = KindOfFileSystem(fd);
  const bool stays = kind == FileSystemKind::kLocalDisk || kind == FileSystemKind::kNfs;
  return watch.Check(folder_path, StampNow(fd, !stays), !stays);
}

FileError CheckBeforeChange(const TreeScope& scope, const Place& place) {
  const FolderWatch& watch = scope.watch();
  if (!watch.Watches(place.folder_path))
    return {};
  if (ChangesStayInFolder(place))
    return watch.Check(place.folder_path, StampNow(place.folder.get(), false), false);
  if (place.stamp_fresh) {
    // Read just after the last change there, with nothing of ours in between.
    place.stamp_fresh = false;
    return watch.Refused(place.folder_path) ? FileError(FileErrc::kFolderMoved) : FileError();
  }
  return watch.Check(place.folder_path, StampNow(place.folder.get(), true), true);
}

void AfterOwnChange(const TreeScope& scope, const Place& place) {
  const FolderWatch& watch = scope.watch();
  if (!watch.Watches(place.folder_path) || ChangesStayInFolder(place))
    return;
  watch.TookOwnChange(place.folder_path, StampNow(place.folder.get(), true), true);
  place.stamp_fresh = true;
}

}  // namespace oxl::platform
