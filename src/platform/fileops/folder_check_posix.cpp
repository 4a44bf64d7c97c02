// The checks of FolderWatch on Linux: what an open folder, and the folder that holds it, show of
// themselves now.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/fileops/file_system_kind_posix.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"
#include "platform/walk/folder_entries_posix.h"

namespace oxl::platform {

namespace {

// The kind of the file system on device `device`, where the open folder `fd` or its parent lies.
FileSystemKind KindOnDevice(const TreeScope& scope, dev_t device, int fd) {
  const TreeScope::State& state = scope.state();
  if (!state.anywhere && !state.open_error && device == state.root_device)
    return state.root_kind;
  return KindOfFileSystem(fd);
}

// Whether the inode numbers on device `device` follow only the path (see
// InodeNumbersFollowOnlyThePath), where the open folder `fd` or its parent lies.
bool NumbersFollowOnlyThePath(const TreeScope& scope, dev_t device, int fd) {
  const TreeScope::State& state = scope.state();
  if (!state.anywhere && !state.open_error && device == state.root_device)
    return state.root_numbers_follow_path;
  return InodeNumbersFollowOnlyThePath(fd);
}

// The stamp of `name` within the open folder `fd` ("" for the folder itself). `fresh`: asked of
// the file system itself; a FUSE client is sent the request even where the kernel still holds
// the folder's attributes. Where the client makes the inode number up for the path alone, and
// another once the kernel has forgotten the first, the stamp leaves it out: the server's times
// alone tell the folder apart there.
std::optional<FolderStamp> StampNow(const TreeScope& scope, int fd, const char* name, bool fresh) {
  struct statx st;
  const int sync = fresh ? AT_STATX_FORCE_SYNC : AT_STATX_DONT_SYNC;
  const int flags = (name[0] == '\0' ? AT_EMPTY_PATH : 0) | sync;
  if (::statx(fd, name, flags, STATX_INO | STATX_MTIME | STATX_CTIME, &st) != 0)
    return std::nullopt;
  FolderStamp stamp = StampOf(st);
  if (NumbersFollowOnlyThePath(scope, makedev(st.stx_dev_major, st.stx_dev_minor), fd))
    stamp.identity.reset();
  return stamp;
}

bool ChangesStayIn(FileSystemKind kind) {
  return kind == FileSystemKind::kLocalDisk || kind == FileSystemKind::kNfs;
}

bool ChangesStayIn(const TreeScope& scope, int fd) {
  return ChangesStayIn(KindOfFolderIn(scope, fd));
}

bool ChangesStayInFolder(const TreeScope& scope, const Place& place) {
  if (!place.changes_stay_in_folder)
    place.changes_stay_in_folder = ChangesStayIn(scope, place.folder.get());
  return *place.changes_stay_in_folder;
}

// The voucher's stamp now, seen from the open folder `fd` of `folder`: the folder itself, or
// the one that holds it. The kernel finds the latter from the folder's own way down, as the
// client's requests name it.
std::optional<FolderStamp> VoucherNow(const TreeScope& scope, int fd, const std::string& folder,
                                      const std::string& voucher) {
  return StampNow(scope, fd, voucher == folder ? "" : "..", true);
}

}  // namespace

FileSystemKind KindOfFolderIn(const TreeScope& scope, int fd) {
  // The device number only: the kernel knows it without asking a FUSE client anything.
  struct statx st;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, 0, &st) != 0)
    return KindOfFileSystem(fd);
  return KindOnDevice(scope, makedev(st.stx_dev_major, st.stx_dev_minor), fd);
}

void VouchForRoot(TreeScope& scope) {
  const TreeScope::State& state = scope.state();
  const std::string holder =
      ExtractFilePath(ExcludeTrailingPathDelimiter(state.root, kPosixPathStyle), kPosixPathStyle);
  if (ChangesStayIn(state.root_kind))
    return;
  scope.watch().SetRootVoucher(state.root, holder,
                               StampNow(scope, state.root_fd.get(), "..", true));
}

FileError CheckFolderBeforeChange(const TreeScope& scope, int fd, const std::string& folder_path) {
  const FolderWatch& watch = scope.watch();
  if (!watch.Watches(folder_path))
    return {};
  const bool stays = ChangesStayIn(scope, fd);
  return watch.Check(folder_path, StampNow(scope, fd, "", !stays), !stays);
}

FileError CheckBeforeChange(const TreeScope& scope, const Place& place) {
  const FolderWatch& watch = scope.watch();
  const std::optional<std::string> voucher = watch.VoucherFor(place.folder_path);
  if (!voucher)
    return {};
  // The open folder keeps the changes where it is: its identity says it is the one walked.
  if (ChangesStayInFolder(scope, place))
    return watch.Check(place.folder_path, StampNow(scope, place.folder.get(), "", false), false);
  if (watch.Refused(place.folder_path))
    return FileErrc::kFolderMoved;
  if (place.stamp_fresh) {
    // Asked just after the last change there, with nothing of ours in between.
    place.stamp_fresh = false;
    return {};
  }
  const int fd = place.folder.get();
  if (const FileError moved =
          watch.Check(*voucher, VoucherNow(scope, fd, place.folder_path, *voucher), true);
      moved) {
    return moved;
  }
  if (*voucher != place.folder_path && watch.KeepsOwnStamp(place.folder_path))
    return watch.Check(place.folder_path, StampNow(scope, fd, "", true), true);
  return {};
}

void AfterOwnChange(const TreeScope& scope, const Place& place) {
  const FolderWatch& watch = scope.watch();
  const std::optional<std::string> voucher = watch.VoucherFor(place.folder_path);
  if (!voucher || ChangesStayInFolder(scope, place))
    return;
  const int fd = place.folder.get();
  const bool by_itself = *voucher == place.folder_path;
  place.stamp_fresh = true;
  if (place.rows > 0 && !by_itself) {
    // Between two changes of the row only the voucher's stamp is compared: the folder's own is
    // kept for the next entry in it, and read once the row ends.
    if (watch.VoucherHeldAfterOwnChange(place.folder_path, *voucher,
                                        VoucherNow(scope, fd, place.folder_path, *voucher), true)) {
      place.own_stamp_due = place.own_stamp_due || watch.KeepsOwnStamp(place.folder_path);
    }
    return;
  }
  const std::optional<FolderStamp> folder_now = by_itself || watch.KeepsOwnStamp(place.folder_path)
                                                    ? StampNow(scope, fd, "", true)
                                                    : std::nullopt;
  const std::optional<FolderStamp> voucher_now =
      by_itself ? std::nullopt : VoucherNow(scope, fd, place.folder_path, *voucher);
  watch.TookOwnChange(place.folder_path, folder_now, *voucher, voucher_now, true);
}

void BeginOwnChangesInRow(const Place& place) {
  ++place.rows;
}

void EndOwnChangesInRow(const TreeScope& scope, const Place& place) {
  if (place.rows > 0)
    --place.rows;
  if (place.rows > 0 || !std::exchange(place.own_stamp_due, false))
    return;
  scope.watch().TookOwnStamp(place.folder_path, StampNow(scope, place.folder.get(), "", true),
                             false, true);
}

std::string TreeScope::ClientThatCannotBeChecked() const {
  const State& scope = state();
  if (scope.anywhere || scope.open_error)
    return {};
  const std::string type = MountTypeOf(scope.root_fd.get());
  for (const char* client : {"rclone", "sshfs"}) {
    if (type == std::string("fuse.") + client)
      return client;
  }
  return {};
}

}  // namespace oxl::platform
