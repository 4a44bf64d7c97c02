// What kind of file system an open folder lies on, from its magic number: what the program may
// take for granted there depends on it.
#pragma once

namespace oxl::platform {

enum class FileSystemKind {
  kLocalDisk,  // ext2-4, xfs, btrfs, tmpfs, f2fs, zfs, overlayfs
  kNfs,        // the kernel's NFS client: it acts on the server's file handles
  kKernelSmb,  // the kernel's SMB client: it acts on paths, with the server's own identities
  kOther,      // FUSE clients of shares (smbnetfs, gvfs, sshfs, rclone) and the unknown
};

// The kind of the file system of the open file or folder `fd`; kOther when it cannot be asked.
FileSystemKind KindOfFileSystem(int fd);

}  // namespace oxl::platform
