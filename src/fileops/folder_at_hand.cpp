/*
 * Answers questions about one folder from a cached listing, which Names fills on first use and
 * Changed drops. SettleLeftoversOf edits that listing to match what it did or, in a dry run, would
 * have done; StatAsSettled then completes the picture from held_as_planned_. When the folder
 * cannot be read, lookups answer false, nothing is settled, and new names are chosen against an
 * empty list.
 */
#include "fileops/folder_at_hand.h"

#include <algorithm>

#include "fileops/temporary_name.h"
#include "platform/text/text_case.h"

namespace oxl::fileops {

const std::vector<std::string>* FolderAtHand::Names() {
  if (!listing_) {
    // Filled in even when the read fails, so an unreadable folder is not asked again until Changed
    // resets it.
    listing_.emplace();
    unreadable_ = static_cast<bool>(folder_.ListNames(*listing_));
  }
  return unreadable_ ? nullptr : &*listing_;
}

bool FolderAtHand::ListsExactly(const std::string& name) {
  const std::vector<std::string>* names = Names();
  return names != nullptr && std::find(names->begin(), names->end(), name) != names->end();
}

// Counts listed spellings, whether or not `name` is itself among them: "a.txt" beside "A.txt"
// makes 2, and the answer is then true unless the file system is known to be local.
bool FolderAtHand::HoldsSpellingTwins(const std::string& name) {
  const std::vector<std::string>* names = Names();
  if (names == nullptr)
    return false;
  const std::string wanted = platform::AnsiUpperCase(name);
  std::size_t spellings = 0;
  for (const std::string& listed : *names) {
    if (!IsTemporaryName(listed) && platform::AnsiUpperCase(listed) == wanted)
      ++spellings;
  }
  // The file system is asked last: on a share's client that question is a round trip.
  return spellings > 1 && !folder_.OnKnownLocalFileSystem();
}

platform::EntryStatus FolderAtHand::StatAsSettled(const std::string& name) const {
  platform::EntryStatus status = folder_.Stat(name);
  if (!status.Exists() &&
      std::find(held_as_planned_.begin(), held_as_planned_.end(), name) != held_as_planned_.end()) {
    // Only the kind is made up; the other fields remain those of a missing entry.
    status.kind = platform::EntryKind::kFile;
  }
  return status;
}

bool FolderAtHand::SettleLeftoversOf(const std::string& name, const std::string& also,
                                     bool as_planned) {
  const std::vector<std::string>* names = Names();
  if (names == nullptr)
    return false;  // an unreadable folder: nothing is touched on a guess
  const auto listed = [&](const std::string& wanted) {
    return std::find(names->begin(), names->end(), wanted) != names->end();
  };
  bool held = listed(name);
  // The copies first: one that takes the name settles the old file of its step after it.
  std::vector<std::string> own;
  for (const std::string& candidate : *names) {
    if (IsTemporaryNameOf(candidate, name))
      own.push_back(candidate);
  }
  std::stable_partition(own.begin(), own.end(), [](const std::string& candidate) {
    // The dereference relies on every name that IsTemporaryNameOf accepts also parsing as an own
    // name.
    return core::ParseOwnName(candidate)->kind == core::OwnNameKind::kUnfinished;
  });
  std::vector<std::string> gone;
  for (const std::string& candidate : own) {
    // `names` still shows the folder as first read, so an old file already settled in this loop
    // has to be ruled out through `gone`.
    const bool old_beside =
        core::ParseOwnName(candidate)->kind == core::OwnNameKind::kUnfinished &&
        listed(OldFileOfStep(candidate)) &&
        std::find(gone.begin(), gone.end(), OldFileOfStep(candidate)) == gone.end();
    // A folder, or a link to one, is never a file this program left.
    const Settlement settlement = folder_.Stat(candidate).LeadsToFolder()
                                      ? Settlement::kLeave
                                      : SettlementOf(candidate, held, old_beside);
    bool settled = false;
    switch (settlement) {
      case Settlement::kLeave:
        break;
      case Settlement::kRemove:
        settled = as_planned;
        if (!settled) {
          const platform::FileError not_removed = folder_.RemoveFile(candidate);
          // A file that could not be removed stays out of `gone`, and so stays in the listing.
          settled = !not_removed;
        }
        break;
      case Settlement::kRestore:
      case Settlement::kTakesName:
        settled = as_planned;
        if (!settled) {
          const platform::FileError not_renamed =
              folder_.Rename(candidate, name, settlement == Settlement::kTakesName);
          settled = !not_renamed;
        }
        // A real rename shows in the folder's own status; a planned one has to be remembered for
        // StatAsSettled.
        if (settled && as_planned)
          held_as_planned_.push_back(name);
        // Later candidates are judged by this: once one file has taken the name, SettlementOf is
        // told that it is held.
        held = held || settled;
        break;
    }
    if (settled) {
      gone.push_back(candidate);
      settled_any_ = true;
    }
  }
  // The listing as it stands now, without reading it again.
  std::vector<std::string> now;
  for (const std::string& entry : *names) {
    if (std::find(gone.begin(), gone.end(), entry) == gone.end())
      now.push_back(entry);
  }
  // For a name "a", a listing of one leftover and "b" becomes "b", "a" once the leftover is
  // renamed. The check avoids a second "a" where it was listed already.
  if (held && std::find(now.begin(), now.end(), name) == now.end())
    now.push_back(name);
  *listing_ = std::move(now);
  return std::find(gone.begin(), gone.end(), also) != gone.end();
}

StepNames FolderAtHand::StepNamesFor(const std::string& name) {
  const std::vector<std::string>* names = Names();
  // The qualifier reaches the free function; without it the call would find this member instead.
  return fileops::StepNamesFor(name, names != nullptr ? *names : std::vector<std::string>());
}

std::string FolderAtHand::OwnNameFor(const std::string& name, core::OwnNameKind kind) {
  const std::vector<std::string>* names = Names();
  return fileops::OwnNameFor(name, kind, names != nullptr ? *names : std::vector<std::string>());
}

}  // namespace oxl::fileops
