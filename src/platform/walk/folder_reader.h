// Reads the folders of one tree level by level, following a depth-first walk down and up.
//
// The reader is told which entries a walk wants (everything, or only visible folders) and keeps
// whatever the platform needs to open a child of the folder being read. It never descends into
// a folder that is already open further up the walk, so a link back into its own ancestry ends
// there instead of looping, and it enters each folder through links at most once per walk. On
// Linux a folder link counts only when it leads inside the root's tree (a link leading out, such
// as a Wine prefix's "z:" to "/", is neither listed nor followed); on Windows links are followed
// wherever they lead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/walk/folder_stamp.h"

namespace oxl::platform {

enum class EntryFilter {
  kEverything,      // every file and folder, hidden and system ones included
  kVisibleFolders,  // folders only, without hidden (Linux: name starting with ".") or system ones
};

// The entries of one folder, in the order the file system returned them, without "." and "..".
class FolderListing {
 public:
  struct Entry {
    std::uint32_t name_offset;
    std::uint32_t name_length;
    bool is_folder;
    bool is_link;  // a folder reached through a link
  };

  void Clear() {
    names_.clear();
    entries_.clear();
    stamp_ = {};
  }
  // The folder's own stamp, as the read found it before the first entry.
  const FolderStamp& stamp() const { return stamp_; }
  void SetStamp(const FolderStamp& stamp) { stamp_ = stamp; }
  void Add(std::string_view name, bool is_folder, bool is_link = false) {
    entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint32_t>(name.size()), is_folder, is_link});
    names_.append(name);
  }
  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::size_t i) const { return entries_[i]; }
  std::string_view Name(const Entry& e) const {
    return std::string_view(names_).substr(e.name_offset, e.name_length);
  }
  // Bytes held, near enough to bound what is kept in memory.
  std::size_t MemoryHeld() const { return names_.capacity() + entries_.capacity() * sizeof(Entry); }
  bool HasFolders() const {
    for (const Entry& e : entries_) {
      if (e.is_folder)
        return true;
    }
    return false;
  }

 private:
  std::string names_;  // every name, one after the other: one allocation per folder, not per name
  std::vector<Entry> entries_;
  FolderStamp stamp_;
};

class FolderTreeReader {
 public:
  explicit FolderTreeReader(EntryFilter filter);
  ~FolderTreeReader();
  FolderTreeReader(const FolderTreeReader&) = delete;
  FolderTreeReader& operator=(const FolderTreeReader&) = delete;

  // Opens the walk's root folder (path ending with the delimiter) and reads its entries.
  // False when it cannot be read.
  bool OpenRoot(const std::string& path, FolderListing& out);

  // Opens the subfolder `name` of the innermost open folder, whose full path (ending with the
  // delimiter) is `path`, and reads its entries. False when it cannot be read or when it is one
  // of the folders already open in this walk; nothing is opened then.
  bool OpenChild(std::string_view name, const std::string& path, FolderListing& out);

  // Leaves the innermost open folder.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace oxl::platform
