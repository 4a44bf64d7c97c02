// The folders a command may change in, as the search walked them. Where a share's client
// resolves every path afresh on its server, a folder the server moved away and replaced by
// another of the same names is, to the client, the same folder: its open handle, its path and
// its made-up identity all lead into the other one. Only what the folders show of themselves
// tells them apart: their identity where the file system gives a stable one, otherwise the
// server's times.
//
// A change in a folder is vouched for by the folder that holds it: replacing a folder, or any
// folder above it, changes that one (a rename or a removal in it, or the folder itself put in
// another's place), while the command's own changes never touch it. So before each change the
// holding folder must show what the search saw there; after it, the holding folder is asked
// again, which tells that the change was made in the folder the search walked, and the changed
// folder's new times are kept where it vouches for folders of its own. A change in the search's
// root, whose holding folder lies outside the tree, is checked against
// its own times, kept in step with the command's own changes there, and by the folder that holds
// it, as the command found that one when it began. A folder that shows
// anything else is not changed, and stays refused until the end of the command.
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

  // The search's root `root` is vouched for by the folder that holds it, outside the tree,
  // `holder`, whose stamp `stamp` the command took as it began (the search read nothing there).
  void SetRootVoucher(const std::string& root, const std::string& holder,
                      const std::optional<FolderStamp>& stamp);

  // The folder whose stamp vouches for a change in `folder` (paths with their delimiter): the
  // folder that holds it, where the search left a stamp of it, else `folder` itself where it
  // left one; nothing where it left neither.
  std::optional<std::string> VoucherFor(const std::string& folder) const;
  // True when the search left a stamp of `folder` itself.
  bool Watches(const std::string& folder) const;

  // Empty when `now`, what the folder `folder` shows now, is what it should show (its own stamp,
  // not its voucher's); also when the
  // search left no stamp of it. With `times`, its times must match besides its identity: where
  // the identity is made up for a path, they are all that tells the server's folders apart.
  // Otherwise kFolderMoved, from now on for every change in that folder.
  [[nodiscard]] FileError Check(const std::string& folder, const std::optional<FolderStamp>& now,
                                bool times) const;

  // After a change of the command's own in `folder`, vouched for by `voucher`: `voucher_now`,
  // read after the change, must still be what the voucher should show (when it is not `folder`
  // itself), or `folder` is refused. `folder_now`, read after the change too, is then what
  // `folder` should show from then on, where it vouches for anything; when it vouches for
  // itself, its times must not be earlier than those expected.
  void TookOwnChange(const std::string& folder, const std::optional<FolderStamp>& folder_now,
                     const std::string& voucher, const std::optional<FolderStamp>& voucher_now,
                     bool times) const;
  // The first half of TookOwnChange, for a change in `folder` vouched for by another folder:
  // false, and `folder` refused, when `voucher_now` is not what the voucher should show.
  bool VoucherHeldAfterOwnChange(const std::string& folder, const std::string& voucher,
                                 const std::optional<FolderStamp>& voucher_now, bool times) const;
  // Its second half: `folder_now`, read after the command's last change in `folder` (vouched for
  // by `by_itself` or by another folder whose stamp was taken after each change), is what
  // `folder` should show from then on, where it keeps its own stamp.
  void TookOwnStamp(const std::string& folder, const std::optional<FolderStamp>& folder_now,
                    bool by_itself, bool times) const;

  // True once a check or a change found `folder` not to be the one it should be.
  bool Refused(const std::string& folder) const;
  // True when the stamp of `folder` is compared before a change, and so read again after each
  // change of the command's own there: it vouches for a folder, itself included, or its times
  // are whole seconds. A client that shows whole seconds (gvfs) leaves the holding folder the
  // same when a folder in it is replaced within the second of its last change; the folder's own
  // times then tell.
  bool KeepsOwnStamp(const std::string& folder) const;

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
  std::string root_;         // the search's root, where SetRootVoucher was told
  std::string root_holder_;  // the folder that holds it
};

// True when `now` is `expected`: the same identity where both tell one, and with `times` the
// same times where `expected` knows them.
bool SameStampedFolder(const FolderStamp& expected, const FolderStamp& now, bool times);

}  // namespace oxl::platform
