// The found list: the paths the last search found, each with its image index, which is both the
// picture shown before the path and the entry's on/off switch. The core owns it; windows show it
// and are told of every change through an observer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tree_scope.h"

#include "search/image_index.h"

namespace oxl::search {

struct FoundEntry {
  std::string path;  // a folder ends with the delimiter, a file does not
  int image_index;   // 0: inactive

  bool Active() const { return image_index != kInactiveImage; }
};

class FoundListObserver {
 public:
  virtual ~FoundListObserver() = default;
  // The whole list is about to change: said before the first change, while the entries are
  // still the old ones, and followed by FoundListReset once they are the new ones.
  virtual void FoundListAboutToReset() {}
  // The whole list changed (cleared or refilled).
  virtual void FoundListReset() = 0;
  // One entry's image index changed.
  virtual void FoundEntryChanged(std::size_t index) = 0;
};

class FoundList {
 public:
  void SetObserver(FoundListObserver* observer) { observer_ = observer; }

  // Which kind of entry the list holds: 0 before any search, kFolderImage or kFileImage after.
  // It is also the key of the on/off toggle.
  std::uint8_t FoundImageIndex() const { return found_image_index_; }
  void SetFoundImageIndex(std::uint8_t value) { found_image_index_ = value; }

  // The folder the search that filled the list walked, with its delimiter: the commands act only
  // beneath it. Empty for a list that no search filled.
  const std::string& SearchRoot() const { return search_root_; }
  // The folder the root led to when the search began: a root replaced since is not the tree.
  const std::optional<platform::FolderIdentity>& SearchRootIdentity() const {
    return search_root_identity_;
  }
  void SetSearchRoot(std::string root, std::optional<platform::FolderIdentity> identity = {}) {
    search_root_ = std::move(root);
    search_root_identity_ = identity;
  }

  void Clear();
  // Between BeginUpdate and EndUpdate the observer hears of the changes once: "about to" before
  // the first, the reset at the end.
  void BeginUpdate();
  void EndUpdate();
  void Add(std::string path, int image_index);

  std::size_t Count() const { return entries_.size(); }
  const FoundEntry& At(std::size_t index) const { return entries_[index]; }
  void SetImageIndex(std::size_t index, int value);

  // Switches an entry on or off: its image index becomes its low byte exclusive-or
  // FoundImageIndex.
  void Toggle(std::size_t index);

  // Replaces the whole list by `paths`, in their order, each with image index FoundImageIndex.
  void Refill(std::vector<std::string>&& paths);

  // Number of entries whose image index is not 0.
  std::size_t ActiveCount() const;

 private:
  void AnnounceReset();
  void NotifyReset();

  std::vector<FoundEntry> entries_;
  std::uint8_t found_image_index_ = 0;
  std::string search_root_;
  std::optional<platform::FolderIdentity> search_root_identity_;
  int update_depth_ = 0;
  bool reset_pending_ = false;
  FoundListObserver* observer_ = nullptr;
};

}  // namespace oxl::search
