#include "fileops/folder_at_hand.h"

#include <algorithm>

#include "fileops/temporary_name.h"
#include "platform/text/text_case.h"

namespace oxl::fileops {

const std::vector<std::string>* FolderAtHand::Names() {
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

bool FolderAtHand::HoldsSpellingTwins(const std::string& name) {
  const std::vector<std::string>* names = Names();
  if (names == nullptr || folder_.OnKnownLocalFileSystem())
    return false;
  const std::string wanted = platform::AnsiUpperCase(name);
  std::size_t spellings = 0;
  for (const std::string& listed : *names) {
    if (!IsTemporaryName(listed) && platform::AnsiUpperCase(listed) == wanted)
      ++spellings;
  }
  return spellings > 1;
}

bool FolderAtHand::SettleLeftoversOf(const std::string& name, const std::string& also) {
  const std::vector<std::string>* names = Names();
  if (names == nullptr)
    return false;  // an unreadable folder: nothing is touched on a guess
  bool held = std::find(names->begin(), names->end(), name) != names->end();
  bool also_gone = false;
  std::vector<std::string> kept;
  for (const std::string& candidate : *names) {
    if (!IsTemporaryNameOf(candidate, name)) {
      kept.push_back(candidate);
      continue;
    }
    // A folder, or a link to one, is never a file this program left.
    const Settlement settlement = folder_.Stat(candidate).LeadsToFolder()
                                      ? Settlement::kLeave
                                      : SettlementOf(candidate, held);
    bool gone = false;
    if (settlement == Settlement::kRemove) {
      gone = !folder_.RemoveFile(candidate);
    } else if (settlement == Settlement::kRestore) {
      gone = !folder_.Rename(candidate, name, false);
      if (gone) {
        held = true;
        kept.push_back(name);
      }
    }
    if (gone)
      also_gone = also_gone || candidate == also;
    else
      kept.push_back(candidate);
  }
  *listing_ = std::move(kept);
  return also_gone;
}

std::string FolderAtHand::OwnNameFor(const std::string& name, core::OwnNameKind kind) {
  const std::vector<std::string>* names = Names();
  return fileops::OwnNameFor(name, kind, names != nullptr ? *names : std::vector<std::string>());
}

}  // namespace oxl::fileops
