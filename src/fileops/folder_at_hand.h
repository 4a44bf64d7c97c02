// The folder of one entry as a command works in it: resolved once beneath the root
// (platform/fileops/entry_folder.h), listed at most once until something changes in it, what
// ended runs left there put right, the program's own names chosen against that listing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/own_names.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/entry_folder.h"

namespace oxl::fileops {

class FolderAtHand {
 public:
  FolderAtHand(const platform::TreeScope& scope, const std::string& entry,
               bool create_missing = false)
      : folder_(scope, entry, create_missing) {}

  const platform::EntryFolder& folder() const { return folder_; }
  [[nodiscard]] platform::FileError error() const { return folder_.error(); }
  const std::string& path() const { return folder_.path(); }

  // The names the folder lists, read when first asked after a change; nothing when it cannot
  // be read.
  const std::vector<std::string>* Names();
  // True when the listing holds `name` exactly; false also when the folder cannot be read.
  bool ListsExactly(const std::string& name);
  // Something changed in the folder: the next question reads its listing again.
  void Changed() { listing_.reset(); }

  // True where the folder's file system may take one spelling of `name` for another and the
  // listing holds more than one spelling of it (the program's own names aside): the client
  // cannot be trusted to act on the one the user listed.
  bool HoldsSpellingTwins(const std::string& name);

  // Puts right what ended runs left for `name` (temporary_name.h): unfinished copies go, an old
  // file or a whole copy takes the name back when the folder no longer lists it, and goes when it
  // does. The files of a run that may still be working are left alone. True when `also` was one
  // of the files put right and is gone.
  // With `as_planned`, nothing is touched: the listing and StatAsSettled answer as if it had been
  // done, for a dry run.
  bool SettleLeftoversOf(const std::string& name, const std::string& also = std::string(),
                         bool as_planned = false);
  // The status of `name`, as SettleLeftoversOf left it or would have left it.
  platform::EntryStatus StatAsSettled(const std::string& name) const;
  // True once SettleLeftoversOf has put something right (or planned to).
  bool SettledAny() const { return settled_any_; }

  // A free name of this run, of the kind `kind`, for a file of the name `name`.
  std::string OwnNameFor(const std::string& name, core::OwnNameKind kind);
  // The copy's and the old file's names of one step of this run for `name`.
  StepNames StepNamesFor(const std::string& name);
  std::string WaitingNameFor(const std::string& name) {
    return OwnNameFor(name, core::OwnNameKind::kUnfinished);
  }

 private:
  platform::EntryFolder folder_;
  std::optional<std::vector<std::string>> listing_;
  bool unreadable_ = false;
  std::vector<std::string> held_as_planned_;  // names a planned settling gave a file back
  bool settled_any_ = false;
};

}  // namespace oxl::fileops
