// What one status query tells of a name: whether it exists, what kind of entry it is and which
// file it is. On a share each question costs a round trip; one query answers all three.
#pragma once

#include <cstdint>
#include <string>

namespace oxl::platform {

enum class EntryKind {
  kMissing,       // no entry of that name (or its status cannot be read)
  kFile,          // a regular file
  kFolder,        // a folder itself, not a link to one
  kLinkToFile,    // a link (Windows: a reparse point) that leads to something that is no folder
  kLinkToFolder,  // a link that leads to a folder
  kDanglingLink,  // a link that leads nowhere
  kOther,         // a device, a pipe, a socket
};

// Which file an entry is: its volume and its number there.
struct EntryIdentity {
  bool known = false;  // false where the system would not tell (Windows: the file cannot be opened)
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const EntryIdentity&) const = default;
};

// What one status query tells of a name.
struct EntryStatus {
  EntryKind kind = EntryKind::kMissing;
  EntryIdentity self;       // the entry itself, links not followed
  EntryIdentity end;        // where its links lead (the entry itself when it is no link)
  std::uint32_t mode = 0;   // Linux: the permission bits and type of the entry itself
  std::uint32_t owner = 0;  // Linux: its owner and group
  std::uint32_t group = 0;
  std::uint64_t size = 0;  // of the entry itself (a link: the length of its target)

  bool Exists() const { return kind != EntryKind::kMissing; }
  bool IsLink() const {
    return kind == EntryKind::kLinkToFile || kind == EntryKind::kLinkToFolder ||
           kind == EntryKind::kDanglingLink;
  }
  bool LeadsToFolder() const {
    return kind == EntryKind::kFolder || kind == EntryKind::kLinkToFolder;
  }
  // Anything but a folder, links followed: a file, a device, a link that leads to no folder or
  // nowhere.
  bool LeadsToNoFolder() const { return Exists() && !LeadsToFolder(); }
  // What a copy can take as its source: a file, or a link that leads to one.
  bool IsSourceFile() const {
    return kind == EntryKind::kFile || kind == EntryKind::kLinkToFile || kind == EntryKind::kOther;
  }
};

// The same entry itself (another spelling where identity tells it, a hard link).
inline bool SameEntry(const EntryStatus& a, const EntryStatus& b) {
  return a.Exists() && b.Exists() && a.self.known && a.self == b.self;
}

// The same entry, or the same file at the end of their links.
inline bool SameFile(const EntryStatus& a, const EntryStatus& b) {
  return SameEntry(a, b) || (a.Exists() && b.Exists() && a.kind != EntryKind::kDanglingLink &&
                             b.kind != EntryKind::kDanglingLink && a.end.known && a.end == b.end);
}

// How much a status query asks.
enum class StatDepth {
  kFull,  // the kind, which file the entry is, and where its links lead
  // Only whether the name exists and whether it is a folder itself are sure: identities are not
  // asked, and on Windows nothing is opened (on a share each open costs round trips, and a
  // client may hold the file a moment after it is closed), so a link may be told as kLinkToFile
  // where it leads nowhere.
  kExistsOrFolder,
};

// The status of `path` as it stands, resolved by the system (the source file, outside any tree).
// Each platform's own (entry_access_posix.cpp, entry_folder_win32.cpp).
EntryStatus StatEntry(const std::string& path, StatDepth depth = StatDepth::kFull);

// The questions asked of a path alone, each one status query; the answers are those of the
// status above, for every platform.

// True when an entry of any kind exists at `path`, the path's last part not followed: a dangling
// link exists.
inline bool EntryExists(const std::string& path) {
  return StatEntry(path, StatDepth::kExistsOrFolder).Exists();
}

// True when `path` itself is a folder, not a link to one.
inline bool IsFolderEntry(const std::string& path) {
  return StatEntry(path, StatDepth::kExistsOrFolder).kind == EntryKind::kFolder;
}

// True when `path` is what a copy can take as its source (IsSourceFile).
inline bool SourceFileExists(const std::string& path) {
  return StatEntry(path).IsSourceFile();
}

}  // namespace oxl::platform
