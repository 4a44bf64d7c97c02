#include "platform/fileops/folder_watch.h"

namespace oxl::platform {

namespace {

bool SameIdentityWhereKnown(const FolderStamp& a, const FolderStamp& b) {
  return !a.identity || !b.identity || *a.identity == *b.identity;
}

// A time of `now` that is not before the one of `before`, where both know it.
bool NotEarlier(std::int64_t before, std::int64_t now) {
  return before == 0 || now == 0 || now >= before;
}

}  // namespace

bool SameStampedFolder(const FolderStamp& expected, const FolderStamp& now, bool times) {
  if (!SameIdentityWhereKnown(expected, now))
    return false;
  if (!times)
    return true;
  if (expected.modified_ns != 0 && now.modified_ns != expected.modified_ns)
    return false;
  return expected.changed_ns == 0 || now.changed_ns == 0 || now.changed_ns == expected.changed_ns;
}

bool FolderWatch::Watches(const std::string& folder) const {
  const std::lock_guard<std::mutex> hold(lock_);
  return ExpectedLocked(folder) != nullptr;
}

const FolderStamp* FolderWatch::ExpectedLocked(const std::string& folder) const {
  if (const auto own = since_own_change_.find(folder); own != since_own_change_.end())
    return &own->second;
  return walked_ ? walked_->Find(folder) : nullptr;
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
  if (!now || !SameStampedFolder(*expected, *now, times)) {
    RefuseLocked(folder);
    return FileErrc::kFolderMoved;
  }
  return {};
}

void FolderWatch::TookOwnChange(const std::string& folder, const std::optional<FolderStamp>& now,
                                bool times) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const FolderStamp* expected = ExpectedLocked(folder);
  if (expected == nullptr || refused_.count(folder) != 0)
    return;
  if (!now || !SameIdentityWhereKnown(*expected, *now) ||
      (times && (!NotEarlier(expected->modified_ns, now->modified_ns) ||
                 !NotEarlier(expected->changed_ns, now->changed_ns)))) {
    RefuseLocked(folder);
    return;
  }
  FolderStamp next = *now;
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
