// The folder of one entry as a command works in it: resolved once beneath the root
// (platform/fileops/entry_folder.h), listed at most once until something changes in it, its
// leftovers removed, its waiting names chosen against that listing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/fileops/entry_folder.h"

namespace oxl::fileops {

class FolderAtHand {
 public:
  FolderAtHand(const platform::TreeScope& scope, const std::string& entry,
               bool create_missing = false)
      : folder_(scope, entry, create_missing) {}

  const platform::EntryFolder& folder() const { return folder_; }
  platform::FileError error() const { return folder_.error(); }
  const std::string& path() const { return folder_.path(); }

  // The names the folder lists, read when first asked after a change; nothing when it cannot
  // be read.
  const std::vector<std::string>* Names();
  // True when the listing holds `name` exactly; false also when the folder cannot be read.
  bool ListsExactly(const std::string& name);
  // Something changed in the folder: the next question reads its listing again.
  void Changed() { listing_.reset(); }

  // Removes the copies of `name` that an earlier run left unfinished (temporary_name.h); true
  // when `also` was one of them and is gone.
  bool RemoveLeftoversOf(const std::string& name, const std::string& also = std::string());

  // A free waiting name for a copy of `name`, against the listing.
  std::string WaitingNameFor(const std::string& name);

 private:
  platform::EntryFolder folder_;
  std::optional<std::vector<std::string>> listing_;
  bool unreadable_ = false;
};

}  // namespace oxl::fileops
