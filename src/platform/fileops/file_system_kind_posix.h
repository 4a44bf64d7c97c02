// What kind of file system an open folder lies on, from its magic number: what the program may
// take for granted there depends on it.
#pragma once

#include <string>

namespace oxl::platform {

enum class FileSystemKind {
  kLocalDisk,  // ext2-4, xfs, btrfs, tmpfs, f2fs, zfs, overlayfs
  kNfs,        // the kernel's NFS client: it acts on the server's file handles
  kKernelSmb,  // the kernel's SMB client: it acts on paths, with the server's own identities
  kOther,      // FUSE clients of shares (smbnetfs, gvfs, sshfs, rclone) and the unknown
};

// The kind of the file system of the open file or folder `fd`; kOther when it cannot be asked.
FileSystemKind KindOfFileSystem(int fd);

// The type of the mount the open file or folder `fd` lies on, as /proc/self/mountinfo names it
// ("ext4", "fuse.smbnetfs"); empty when it cannot be told.
std::string MountTypeOf(int fd);

// True when the open `fd` lies on a share client that makes its inode numbers up for each path
// it is asked for, and makes up another for the same path once the kernel has forgotten the
// first, as it does when short of memory (smbnetfs): there the number tells nothing of which of
// the server's folders a path leads to. gvfs-fuse makes up a new number also when the server
// replaced the folder, so its numbers still tell that.
bool InodeNumbersFollowOnlyThePath(int fd);

}  // namespace oxl::platform
