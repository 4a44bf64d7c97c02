#include "platform/walk/folder_entries_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace oxl::platform {

namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

constexpr unsigned long kFuseMagic = 0x65735546;

// True for a FUSE file system, a share's client: the attributes the kernel keeps of its folders
// may be a second old (its default), and a stamp is asked of the client itself. Each reading
// thread keeps the answer for the file system it met last: a walk seldom leaves one, and the
// walk's threads share nothing for it.
bool KernelMayHoldOldTimes(int fd, dev_t device) {
  thread_local bool known = false;
  thread_local dev_t known_device = 0;
  thread_local bool fuse = false;
  if (!known || known_device != device) {
    struct statfs fs;
    fuse = ::fstatfs(fd, &fs) == 0 && static_cast<unsigned long>(fs.f_type) == kFuseMagic;
    known_device = device;
    known = true;
  }
  return fuse;
}

}  // namespace

std::optional<FolderId> IdentifyOpenFolder(int fd, FolderStamp* stamp) {
  struct statx st;
  // AT_STATX_DONT_SYNC: what the kernel learnt when opening is enough to tell a folder again.
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO | STATX_MTIME | STATX_CTIME,
              &st) != 0) {
    return std::nullopt;
  }
  const FolderId id{static_cast<dev_t>(makedev(st.stx_dev_major, st.stx_dev_minor)),
                    static_cast<ino_t>(st.stx_ino)};
  if (stamp != nullptr) {
    *stamp = StampOf(st);
    // The stamp is taken before the folder is listed, as its file system shows it now.
    struct statx fresh;
    if (KernelMayHoldOldTimes(fd, id.device) &&
        ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_INO | STATX_MTIME | STATX_CTIME,
                &fresh) == 0) {
      *stamp = StampOf(fresh);
    }
  }
  return id;
}

FolderStamp StampOf(const struct statx& st) {
  FolderStamp stamp;
  stamp.identity = FolderIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
  const auto ns = [](const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  if ((st.stx_mask & STATX_MTIME) != 0)
    stamp.modified_ns = ns(st.stx_mtime);
  if ((st.stx_mask & STATX_CTIME) != 0)
    stamp.changed_ns = ns(st.stx_ctime);
  return stamp;
}

LinkKind ClassifyLink(int fd, const char* name) {
  struct stat st;
  if (::fstatat(fd, name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
    return LinkKind::kFile;
  return LinkKind::kFolder;
}

Batch ReadEntriesBatch(int fd, std::vector<char>& buffer, std::vector<RawEntry>& batch) {
  batch.clear();
  if (buffer.size() < kEntriesBufferSize)
    buffer.resize(kEntriesBufferSize);
  ssize_t got;
  do {
    got = ::getdents64(fd, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);  // a network file system's read cut by a signal
  if (got <= 0)
    return got == 0 ? Batch::kEnd : Batch::kFailed;
  for (ssize_t pos = 0; pos < got;) {
    const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + pos);
    pos += entry->d_reclen;
    const char* name = entry->d_name;
    if (IsDotOrDotDot(name))
      continue;
    bool is_folder = entry->d_type == DT_DIR;
    bool is_link = entry->d_type == DT_LNK;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat st;
      // Unknown to the file system's listing: an entry that cannot be looked at is a file.
      if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        is_folder = S_ISDIR(st.st_mode);
        is_link = S_ISLNK(st.st_mode);
      }
    }
    batch.push_back({name, std::strlen(name), is_folder, is_link});
  }
  return Batch::kRead;
}

}  // namespace oxl::platform
