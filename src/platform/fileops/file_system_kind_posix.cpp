#include "platform/fileops/file_system_kind_posix.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace oxl::platform {

FileSystemKind KindOfFileSystem(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0)
    return FileSystemKind::kOther;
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

}  // namespace oxl::platform
