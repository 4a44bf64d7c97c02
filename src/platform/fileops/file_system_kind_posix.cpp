/*
 * Both questions are answered from an open descriptor, with no path involved: fstatfs gives the
 * magic number that picks the kind, while the mount type takes the mount id from statx and looks
 * it up in the mount table.
 */
#include "platform/fileops/file_system_kind_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace oxl::platform {

FileSystemKind KindOfFileSystem(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0)
    return FileSystemKind::kOther;
  // The cast matters where f_type is a signed 32-bit word: 0xFF534D42 would be negative there and
  // miss its case.
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
    case OVERLAYFS_SUPER_MAGIC:
      return FileSystemKind::kLocalDisk;
    case NFS_SUPER_MAGIC:
      return FileSystemKind::kNfs;
    case 0xFF534D42:  // the kernel's SMB client
    case 0xFE534D42:  // the kernel's SMB client, SMB2 and later
      return FileSystemKind::kKernelSmb;
    default:
      return FileSystemKind::kOther;
  }
}

std::string MountTypeOf(int fd) {
  struct statx st;
  // The call can succeed without filling in the mount id, so the returned mask is tested too.
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &st) != 0 ||
      (st.stx_mask & STATX_MNT_ID) == 0) {
    return {};
  }
  // "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS [TAGS...] - TYPE SOURCE OPTIONS"
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::uint64_t id = 0;
    if (!(fields >> id) || id != st.stx_mnt_id)
      continue;
    // The number of tags varies, so the type is found by the dash: "36 35 98:0 / /mnt rw shared:1
    // - ext4 /dev/sda1 rw" gives "ext4".
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos)
      return {};
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return {};
}

bool InodeNumbersFollowOnlyThePath(int fd) {
  return MountTypeOf(fd) == "fuse.smbnetfs";
}

}  // namespace oxl::platform
