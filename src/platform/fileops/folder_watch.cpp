/*
 * Holds the stamp each folder is expected to show: the one recorded after the command's own last
 * change, else the one the search left. A caller asks which folder vouches for a change, checks
 * that folder's stamp, makes the change and hands in stamps read afterwards. A mismatch puts the
 * folder in a set that nothing here empties. The maps behind this are mutable and guarded by one
 * mutex, so the const methods can update them.
 */
#include "platform/fileops/folder_watch.h"

#include "platform/text/path.h"

namespace oxl::platform {

namespace {

// An identity missing on either side counts as a match, which leaves the decision to the times.
bool SameIdentityWhereKnown(const FolderStamp& a, const FolderStamp& b) {
  return !a.identity || !b.identity || *a.identity == *b.identity;
}

// A time of `now` that is not before the one of `before`, where both know it.
bool NotEarlier(std::int64_t before, std::int64_t now) {
  // Zero means an unknown time and passes: 0 then 500 is accepted, 500 then 400 is not.
  return before == 0 || now == 0 || now >= before;
}

// The folder that holds `folder` (a path with its delimiter), with its delimiter.
std::string HoldingFolder(const std::string& folder) {
  return ExtractFilePath(ExcludeTrailingPathDelimiter(folder));
}

}  // namespace

bool SameStampedFolder(const FolderStamp& expected, const FolderStamp& now, bool times) {
  if (!SameIdentityWhereKnown(expected, now))
    return false;
  if (!times)
    return true;
  // A known modified time that now reads 0 is a mismatch, whereas a changed time of 0 on either
  // side is skipped.
  if (expected.modified_ns != 0 && now.modified_ns != expected.modified_ns)
    return false;
  return expected.changed_ns == 0 || now.changed_ns == 0 || now.changed_ns == expected.changed_ns;
}

void FolderWatch::SetRootVoucher(const std::string& root, const std::string& holder,
                                 const std::optional<FolderStamp>& stamp) {
  if (!stamp || holder.empty() || holder == root || !walked_ || walked_->Find(root) == nullptr)
    return;
  const std::lock_guard<std::mutex> hold(lock_);
  root_ = root;
  root_holder_ = holder;
  // Seeding the map gives ExpectedLocked a stamp to return for a folder outside the searched tree.
  since_own_change_[holder] = *stamp;
}

std::optional<std::string> FolderWatch::VoucherFor(const std::string& folder) const {
  if (!walked_)
    return std::nullopt;
  // Read without the lock, so SetRootVoucher has to be finished before other threads call this.
  if (!root_.empty() && folder == root_)
    return root_holder_;
  // For "/a/b/" this is "/a/"; "/a/b/" vouches for itself only when the search left no stamp of
  // "/a/".
  const std::string holder = HoldingFolder(folder);
  if (!holder.empty() && holder != folder && walked_->Find(holder) != nullptr)
    return holder;
  if (walked_->Find(folder) != nullptr)
    return folder;
  return std::nullopt;
}

bool FolderWatch::Watches(const std::string& folder) const {
  return walked_ && walked_->Find(folder) != nullptr;
}

bool FolderWatch::KeepsOwnStamp(const std::string& folder) const {
  if (!walked_)
    return false;
  const WalkedFolders::Walked* walked = walked_->Find(folder);
  constexpr std::int64_t kSecond = 1'000'000'000;
  // 3'000'000'000 ns counts as whole seconds, 3'000'000'001 does not; 0 is unknown and is ruled
  // out first.
  return walked != nullptr && (walked->vouches || (walked->stamp.modified_ns != 0 &&
                                                   walked->stamp.modified_ns % kSecond == 0));
}

// The caller holds lock_ and keeps it while using the result, which may point into the map.
const FolderStamp* FolderWatch::ExpectedLocked(const std::string& folder) const {
  if (const auto own = since_own_change_.find(folder); own != since_own_change_.end())
    return &own->second;
  const WalkedFolders::Walked* walked = walked_ ? walked_->Find(folder) : nullptr;
  return walked ? &walked->stamp : nullptr;
}

void FolderWatch::RefuseLocked(const std::string& folder) const {
  refused_.insert(folder);
  if (!first_refused_)
    first_refused_ = folder;
}

FileError FolderWatch::Check(const std::string& folder, const std::optional<FolderStamp>& now,
                             bool times) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const FolderStamp* expected = ExpectedLocked(folder);
  if (expected == nullptr)
    return {};
  if (refused_.count(folder) != 0)
    return FileErrc::kFolderMoved;
  // A stamp that could not be read refuses the folder just as a different one does.
  if (!now || !SameStampedFolder(*expected, *now, times)) {
    RefuseLocked(folder);
    return FileErrc::kFolderMoved;
  }
  return {};
}

void FolderWatch::TookOwnChange(const std::string& folder,
                                const std::optional<FolderStamp>& folder_now,
                                const std::string& voucher,
                                const std::optional<FolderStamp>& voucher_now, bool times) const {
  const bool by_itself = voucher == folder;
  if (!by_itself && !VoucherHeldAfterOwnChange(folder, voucher, voucher_now, times))
    return;
  TookOwnStamp(folder, folder_now, by_itself, times);
}

bool FolderWatch::VoucherHeldAfterOwnChange(const std::string& folder, const std::string& voucher,
                                            const std::optional<FolderStamp>& voucher_now,
                                            bool times) const {
  // Check locks the mutex itself, and it is not recursive, so it is taken here only afterwards.
  // Check has already refused the voucher; the changed folder is refused as well.
  if (!Check(voucher, voucher_now, times))
    return true;
  const std::lock_guard<std::mutex> hold(lock_);
  RefuseLocked(folder);
  return false;
}

void FolderWatch::TookOwnStamp(const std::string& folder,
                               const std::optional<FolderStamp>& folder_now, bool by_itself,
                               bool times) const {
  if (!by_itself && !KeepsOwnStamp(folder))
    return;
  const std::lock_guard<std::mutex> hold(lock_);
  const FolderStamp* expected = ExpectedLocked(folder);
  if (expected == nullptr || refused_.count(folder) != 0)
    return;
  // The command's own change moves the times, so equality cannot be asked: with 500 expected, 700
  // is accepted and 400 refused.
  if (!folder_now || !SameIdentityWhereKnown(*expected, *folder_now) ||
      (times && by_itself &&
       (!NotEarlier(expected->modified_ns, folder_now->modified_ns) ||
        !NotEarlier(expected->changed_ns, folder_now->changed_ns)))) {
    RefuseLocked(folder);
    return;
  }
  FolderStamp next = *folder_now;
  // Keeping the known identity lets a later stamp that has one still be compared with it.
  if (!next.identity)
    next.identity = expected->identity;
  since_own_change_[folder] = next;
}

bool FolderWatch::Refused(const std::string& folder) const {
  const std::lock_guard<std::mutex> hold(lock_);
  return refused_.count(folder) != 0;
}

std::optional<std::string> FolderWatch::FirstRefused() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return first_refused_;
}

}  // namespace oxl::platform
