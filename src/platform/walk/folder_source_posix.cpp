// Linux folders for the read-ahead, on open folder handles: each folder opened relative to its
// parent's handle, so paths of any length work and no path is resolved twice, its identity taken
// from the open. A folder link is neither listed nor entered (see ReadFolderEntries).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/walk/folder_entries_posix.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

namespace {

std::size_t SoftHandleLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return 1024;
  return static_cast<std::size_t>(limit.rlim_cur);
}

FolderIdentity ToIdentity(const FolderId& id) {
  return FolderIdentity{static_cast<std::uint64_t>(id.device),
                        static_cast<std::uint64_t>(id.inode)};
}

std::optional<FolderIdentity> IdentityOf(int fd, FolderStamp* stamp = nullptr) {
  const std::optional<FolderId> id = IdentifyOpenFolder(fd, stamp);
  if (!id)
    return std::nullopt;
  return ToIdentity(*id);
}

bool OutOfHandles() {
  return errno == EMFILE || errno == ENFILE;
}

void CloseIfOpen(FolderHandle& handle) {
  if (handle != kNoHandle) {
    ::close(static_cast<int>(handle));
    handle = kNoHandle;
  }
}

struct PosixScratch final : FolderSource::Scratch {
  std::vector<char> buffer;
};

class PosixFolderSource final : public FolderSource {
 public:
  explicit PosixFolderSource(EntryFilter filter) : filter_(filter) {}

  // Handles kept for later get an eighth of what the process may open, and each read two or
  // three of its own, for at most half as many reads: most is left to the rest of the program.
  std::size_t HandlesToKeep() const override {
    return std::clamp<std::size_t>(eighth_of_handles_, 2, 256);
  }
  std::size_t ReadsAtOnce(unsigned asked) const override {
    return std::clamp<std::size_t>(asked, 1, std::max<std::size_t>(eighth_of_handles_ / 2, 1));
  }
  Open OpenFolder(FolderWay way, bool listed_as_link, Opened& out) override;
  ScratchPtr NewScratch() const override { return std::make_unique<PosixScratch>(); }
  bool ListFolder(FolderWay way, const Opened& opened, Scratch& scratch,
                  FolderListing& out) override;
  std::optional<FolderIdentity> Identify(FolderWay way) override {
    return way.back().id;  // every open tells it here
  }
  void Close(FolderHandle handle) override { CloseIfOpen(handle); }

 private:
  const EntryFilter filter_;
  const std::size_t eighth_of_handles_ = SoftHandleLimit() / 8;
};

FolderSource::Open PosixFolderSource::OpenFolder(FolderWay way, bool /*listed_as_link*/,
                                                 Opened& out) {
  const FolderStep& last = way.back();
  if (way.size() == 1) {
    const int fd = ::open(std::string(last.name).c_str(), kFolderOpenFlags);
    if (fd < 0)
      return OutOfHandles() ? Open::kNoHandleLeft : Open::kRefused;
    out.handle = fd;
    out.id = IdentityOf(fd, &out.stamp);
    if (!out.id)
      return Open::kRefused;
    return Open::kOpened;
  }

  // From the nearest folder above that is open, or from the root's whole path.
  std::size_t from = way.size() - 1;
  while (from > 0 && way[from - 1].handle == kNoHandle)
    --from;
  const int base_fd = from > 0 ? static_cast<int>(way[from - 1].handle) : AT_FDCWD;
  // Only the last folder opened again is kept: a read holds at most two handles of its own.
  int parent_fd = base_fd;
  for (std::size_t i = from; i + 1 < way.size(); ++i) {
    const int fd = ::openat(parent_fd, std::string(way[i].name).c_str(), kFolderOpenFlags);
    const bool out_of_handles = fd < 0 && OutOfHandles();
    if (parent_fd != base_fd)
      ::close(parent_fd);
    parent_fd = fd;
    if (fd < 0)
      return out_of_handles ? Open::kNoHandleLeft : Open::kRefused;
    if (IdentityOf(fd) != way[i].id) {
      ::close(fd);
      return Open::kRefused;  // changed since it was read: what lies below is not the same
    }
  }
  if (parent_fd != base_fd)
    out.parent = parent_fd;

  const std::string name(last.name);
  // Without following links: a folder that turned into a link since it was listed is not
  // entered, as no folder link is.
  const int fd = ::openat(parent_fd, name.c_str(), kFolderOpenFlags | O_NOFOLLOW);
  if (fd < 0) {
    const bool out_of_handles = OutOfHandles();
    if (out_of_handles)
      CloseIfOpen(out.parent);
    return out_of_handles ? Open::kNoHandleLeft : Open::kRefused;
  }
  out.handle = fd;
  out.id = IdentityOf(fd, &out.stamp);
  return out.id ? Open::kOpened : Open::kRefused;
}

bool PosixFolderSource::ListFolder(FolderWay /*way*/, const Opened& opened, Scratch& scratch,
                                   FolderListing& out) {
  const int fd = static_cast<int>(opened.handle);
  if (!ReadFolderEntries(fd, filter_, static_cast<PosixScratch&>(scratch).buffer, out,
                         [fd](const char* name) { return ClassifyLink(fd, name); })) {
    return false;
  }
  out.SetStamp(opened.stamp);
  return true;
}

}  // namespace

std::unique_ptr<FolderSource> FolderSource::OfSystem(EntryFilter filter) {
  return std::make_unique<PosixFolderSource>(filter);
}

}  // namespace oxl::platform
