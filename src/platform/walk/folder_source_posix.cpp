// Linux folders for the read-ahead, on open folder handles as FolderTreeReader reads them: each
// folder opened relative to its parent's handle, its identity taken from the open, links judged
// by where they lead. A folder link counts only when it leads inside the root's tree; one that
// leads out is neither listed nor entered.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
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

FolderId ToFolderId(const FolderIdentity& id) {
  return FolderId{static_cast<dev_t>(id.volume), static_cast<ino_t>(id.index)};
}

FolderIdentity ToIdentity(const FolderId& id) {
  return FolderIdentity{static_cast<std::uint64_t>(id.device),
                        static_cast<std::uint64_t>(id.inode)};
}

std::optional<FolderIdentity> IdentityOf(int fd) {
  const std::optional<FolderId> id = IdentifyOpenFolder(fd);
  if (!id)
    return std::nullopt;
  return ToIdentity(*id);
}

bool OutOfHandles() {
  return errno == EMFILE || errno == ENFILE;
}

// The folders of `way` before its last step: all lie inside the root's tree.
FolderIdSet Ancestry(FolderWay way) {
  FolderIdSet ids;
  for (std::size_t i = 0; i + 1 < way.size(); ++i) {
    if (way[i].id)
      ids.insert(ToFolderId(*way[i].id));
  }
  return ids;
}

void CloseIfOpen(FolderHandle& handle) {
  if (handle != kNoHandle) {
    ::close(static_cast<int>(handle));
    handle = kNoHandle;
  }
}

}  // namespace

struct FolderSource::Scratch {
  std::vector<char> buffer;
};

void FolderSource::ScratchDeleter::operator()(Scratch* scratch) const {
  delete scratch;
}

FolderSource::ScratchPtr FolderSource::NewScratch() {
  return ScratchPtr(new Scratch);
}

struct FolderSource::State {
  EntryFilter filter;
  std::size_t eighth_of_handles = SoftHandleLimit() / 8;
  std::mutex tree_mutex;  // RootTree is shared by every reader
  RootTree root_tree;
};

FolderSource::FolderSource(EntryFilter filter) : state_(std::make_unique<State>()) {
  state_->filter = filter;
}

FolderSource::~FolderSource() = default;

// Handles kept for later get an eighth of what the process may open, and each read two or
// three of its own, for at most half as many reads: most is left to the rest of the program.
std::size_t FolderSource::HandlesToKeep() const {
  return std::clamp<std::size_t>(state_->eighth_of_handles, 2, 256);
}

std::size_t FolderSource::ReadsAtOnce(unsigned asked) const {
  return std::clamp<std::size_t>(asked, 1, std::max<std::size_t>(state_->eighth_of_handles / 2, 1));
}

FolderSource::Open FolderSource::OpenFolder(FolderWay way, bool /*listed_as_link*/, Opened& out) {
  State& s = *state_;
  const FolderStep& last = way.back();
  if (way.size() == 1) {
    const int fd = ::open(std::string(last.name).c_str(), kFolderOpenFlags);
    if (fd < 0)
      return OutOfHandles() ? Open::kNoHandleLeft : Open::kRefused;
    out.handle = fd;
    out.id = IdentityOf(fd);
    if (!out.id)
      return Open::kRefused;
    std::lock_guard lock(s.tree_mutex);
    s.root_tree.SetRoot(fd, ToFolderId(*out.id));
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
  int fd = ::openat(parent_fd, name.c_str(), kFolderOpenFlags | O_NOFOLLOW);
  if (fd < 0) {
    if (OutOfHandles()) {
      CloseIfOpen(out.parent);
      return Open::kNoHandleLeft;
    }
    if (errno != ENOTDIR && errno != ELOOP)
      return Open::kRefused;
    // Not an ordinary folder: a link, which the listing showed leading to a folder.
    fd = ::openat(parent_fd, name.c_str(), kFolderOpenFlags);
    if (fd < 0) {
      if (!OutOfHandles())
        return Open::kRefused;
      CloseIfOpen(out.parent);
      return Open::kNoHandleLeft;
    }
    out.through_link = true;
  }
  out.handle = fd;
  out.id = IdentityOf(fd);
  if (!out.id)
    return Open::kRefused;
  if (!out.through_link)
    return Open::kOpened;
  const FolderIdSet inside = Ancestry(way);
  std::lock_guard lock(s.tree_mutex);
  return s.root_tree.Holds(fd, ToFolderId(*out.id), inside) ? Open::kOpened : Open::kRefused;
}

bool FolderSource::ListFolder(FolderWay way, const Opened& opened, Scratch& scratch,
                              FolderListing& out) {
  State& s = *state_;
  const int fd = static_cast<int>(opened.handle);
  std::optional<FolderIdSet> inside;  // asked for by links only
  ReadFolderEntries(fd, s.filter, scratch.buffer, out, [&](const char* name) {
    if (!inside) {
      inside = Ancestry(way);
      inside->insert(ToFolderId(*opened.id));
    }
    std::lock_guard lock(s.tree_mutex);
    return ClassifyLink(fd, name, s.root_tree, *inside);
  });
  return true;
}

std::optional<FolderIdentity> FolderSource::Identify(FolderWay way) {
  return way.back().id;  // every open tells it here
}

void FolderSource::Close(FolderHandle handle) {
  CloseIfOpen(handle);
}

}  // namespace oxl::platform
