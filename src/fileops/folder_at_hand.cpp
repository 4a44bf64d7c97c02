/*
 * Answers questions about the folder from one cached listing, which Changed() drops; removing
 * leftovers edits the cached names instead, so they stay usable without another read.
 */
#include "fileops/folder_at_hand.h"

#include <algorithm>

#include "fileops/temporary_name.h"

namespace oxl::fileops {

const std::vector<std::string>* FolderAtHand::Names() {
  // The optional is filled even when the read fails, so a failure is remembered too and not
  // retried until Changed().
  if (!listing_) {
    listing_.emplace();
    unreadable_ = static_cast<bool>(folder_.ListNames(*listing_));
  }
  return unreadable_ ? nullptr : &*listing_;
}

bool FolderAtHand::ListsExactly(const std::string& name) {
  const std::vector<std::string>* names = Names();
  return names != nullptr && std::find(names->begin(), names->end(), name) != names->end();
}

bool FolderAtHand::RemoveLeftoversOf(const std::string& name, const std::string& also) {
  const std::vector<std::string>* names = Names();
  if (names == nullptr)
    return false;  // an unreadable folder: nothing is removed on a guess
  bool also_gone = false;
  std::vector<std::string> kept;
  for (const std::string& candidate : *names) {
    // A folder, or a link to one, is never a copy this program left.
    if (IsTemporaryNameOf(candidate, name) && !folder_.Stat(candidate).LeadsToFolder() &&
        !folder_.RemoveFile(candidate)) {
      // Reached only when RemoveFile returned no error; a leftover that could not be removed stays
      // in the names that WaitingNameFor checks against.
      also_gone = also_gone || candidate == also;
      continue;
    }
    kept.push_back(candidate);
  }
  *listing_ = std::move(kept);
  return also_gone;
}

std::string FolderAtHand::WaitingNameFor(const std::string& name) {
  const std::vector<std::string>* names = Names();
  return TemporaryNameFor(name, names != nullptr ? *names : std::vector<std::string>());
}

}  // namespace oxl::fileops
