// What a walk reads of one folder: which entries it wants, and the entries found.
#pragma once

#include <cstdint>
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

}  // namespace oxl::platform
