// What both Linux folder readers share: how a folder is opened and recognised, and how its
// entries are read and its links judged.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/walk/folder_listing.h"
#include "platform/walk/root_tree_posix.h"  // FolderId

namespace oxl::platform {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The identity of the folder open as `fd`, as the kernel already holds it since the open: no
// request reaches the file system (a share is not asked again for what the open just told).
// With `stamp`, the folder's stamp as the open found it is written there too.
std::optional<FolderId> IdentifyOpenFolder(int fd, FolderStamp* stamp = nullptr);

// The stamp of a folder from its status.
FolderStamp StampOf(const struct statx& st);

enum class LinkKind { kFile, kFolder };

// What the link `name` in the folder open as `fd` leads to. A link to a file, a dangling link and
// a link that cannot be resolved are files, as a program opening them would find.
LinkKind ClassifyLink(int fd, const char* name);

// Reads every entry of the folder open as `fd` into `out` (cleared first), keeping those the
// walk wants. `classify` judges each link met: a folder link is neither listed nor followed,
// whether it leads out of the root's tree (a Wine prefix's "z:" leads to "/") or inside it, to a
// folder the walk lists where it lies. False when a read fails, at once or midway (a WebDAV
// mount answers EINVAL, a failing disk EIO): what was read then is no listing of the folder.
template <typename Classify>
bool ReadFolderEntries(int fd, EntryFilter filter, std::vector<char>& buffer, FolderListing& out,
                       Classify classify);

// Room for one batch of entries.
constexpr std::size_t kEntriesBufferSize = 64 * 1024;

// Internals of ReadFolderEntries, kept out of the template.
struct RawEntry {
  const char* name;
  std::size_t length;
  bool is_folder;
  bool is_link;
};
enum class Batch { kRead, kEnd, kFailed };
// Reads one batch into `batch` (names point into `buffer`). "." and ".." are left out; a type the
// listing does not give is looked up.
Batch ReadEntriesBatch(int fd, std::vector<char>& buffer, std::vector<RawEntry>& batch);

template <typename Classify>
bool ReadFolderEntries(int fd, EntryFilter filter, std::vector<char>& buffer, FolderListing& out,
                       Classify classify) {
  out.Clear();
  std::vector<RawEntry> batch;
  for (;;) {
    const Batch read = ReadEntriesBatch(fd, buffer, batch);
    if (read == Batch::kEnd)
      return true;
    if (read == Batch::kFailed) {
      out.Clear();
      return false;
    }
    for (const RawEntry& entry : batch) {
      if (filter == EntryFilter::kVisibleFolders && entry.name[0] == '.')
        continue;
      bool is_folder = entry.is_folder;
      if (entry.is_link) {
        const LinkKind kind = classify(entry.name);
        if (kind == LinkKind::kFolder)
          continue;
        is_folder = false;
      }
      if (filter == EntryFilter::kVisibleFolders && !is_folder)
        continue;
      out.Add(std::string_view(entry.name, entry.length), is_folder, entry.is_link && is_folder);
    }
  }
}

}  // namespace oxl::platform
