// The folders a command may change in, as the search walked them. Where a share's client
// resolves every path afresh on its server, a folder the server moved away and replaced by
// another of the same names is, to the client, the same folder: its open handle, its path and
// its made-up identity all lead into the other one. Only what the folder shows of itself tells
// them apart: its identity where the file system gives a stable one, otherwise the server's
// times. So before each change in a folder, what it shows now is compared with what the search
// saw there, or with what it showed after the command's own last change there; a folder that
// shows anything else is not changed, and stays refused until the end of the command.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/fileops/file_error.h"
#include "platform/walk/folder_stamp.h"

namespace oxl::platform {

using FileError = std::error_code;

class FolderWatch {
 public:
  explicit FolderWatch(std::shared_ptr<const WalkedFolders> walked = nullptr)
      : walked_(std::move(walked)) {}

  // True when the search left a stamp of `folder` (its path with the delimiter).
  bool Watches(const std::string& folder) const;

  // Empty when `now`, what the folder `folder` shows now, is what it should show; also when the
  // search left no stamp of it. With `times`, its times must match besides its identity: where
  // the identity is made up for a path, they are all that tells the server's folders apart.
  // Otherwise kFolderMoved, from now on for every change in that folder.
  FileError Check(const std::string& folder, const std::optional<FolderStamp>& now,
                  bool times) const;

  // After a change of the command's own in `folder`: `now`, read just after it, is what the
  // folder should show from then on, when it follows from what it showed before (the same
  // identity, no earlier time). A folder that shows an earlier time is not the one changed: it
  // is refused.
  void TookOwnChange(const std::string& folder, const std::optional<FolderStamp>& now,
                     bool times) const;

  // True once a check or a change found `folder` not to be the one it should be.
  bool Refused(const std::string& folder) const;

  // The first folder refused, or nothing.
  std::optional<std::string> FirstRefused() const;

 private:
  const FolderStamp* ExpectedLocked(const std::string& folder) const;
  void RefuseLocked(const std::string& folder) const;

  const std::shared_ptr<const WalkedFolders> walked_;
  mutable std::mutex lock_;
  mutable std::unordered_map<std::string, FolderStamp> since_own_change_;
  mutable std::unordered_set<std::string> refused_;
  mutable std::optional<std::string> first_refused_;
};

// True when `now` is `expected`: the same identity where both tell one, and with `times` the
// same times where `expected` knows them.
bool SameStampedFolder(const FolderStamp& expected, const FolderStamp& now, bool times);

}  // namespace oxl::platform
