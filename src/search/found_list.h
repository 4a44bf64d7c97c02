// The found list: the paths the last search found, each with its image index, which is both the
// picture shown before the path and the entry's on/off switch. The core owns it; windows show it
// and are told of every change through an observer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileops/tree_scope.h"
#include "platform/walk/folder_stamp.h"

#include "search/found_paths.h"
#include "search/image_index.h"

namespace oxl::search {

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
  // The stamps of the folders the entries lie in, and of the listed folders, as the search read
  // them; null for a list that no search filled.
  const std::shared_ptr<const platform::WalkedFolders>& WalkedFolders() const { return walked_; }
  void SetSearchRoot(std::string root, std::optional<platform::FolderIdentity> identity = {},
                     std::shared_ptr<const platform::WalkedFolders> walked = nullptr) {
    search_root_ = std::move(root);
    search_root_identity_ = identity;
    walked_ = std::move(walked);
  }

  void Clear();
  // Between BeginUpdate and EndUpdate the observer hears of the changes once: "about to" before
  // the first, the reset at the end.
  void BeginUpdate();
  void EndUpdate();
  // Appends an entry. Its path is copied in, so it may come from the list itself.
  void Add(std::string_view path, int image_index);

  std::size_t Count() const { return paths_.Count(); }
  // An entry's path: a folder ends with the delimiter, a file does not. The view points into the
  // list's own text: it stays valid while entries are added or toggled, and ends with the next
  // Clear or Refill, that is with the next search. Whoever may let a search run while holding
  // it (a command that lets window events run) holds a copy instead.
  std::string_view Path(std::size_t index) const { return paths_.Path(index); }
  // The picture before the path, and the entry's switch: 0 is off.
  int ImageIndex(std::size_t index) const { return image_indexes_.at(index); }
  bool Active(std::size_t index) const { return ImageIndex(index) != kInactiveImage; }
  // The list keeps the low byte of `value`, all that the pictures and the toggle use.
  void SetImageIndex(std::size_t index, int value);

  // Switches an entry on or off: its image index becomes its low byte exclusive-or
  // FoundImageIndex.
  void Toggle(std::size_t index);

  // Replaces the whole list by `paths`, in their order, each with image index FoundImageIndex.
  // The paths' text becomes the list's own as it is, without a copy.
  void Refill(FoundPaths&& paths);

  // Number of entries whose image index is not 0.
  std::size_t ActiveCount() const;

 private:
  void AnnounceReset();
  void NotifyReset();

  FoundPaths paths_;
  std::vector<std::uint8_t> image_indexes_;  // one per path
  std::uint8_t found_image_index_ = 0;
  std::string search_root_;
  std::optional<platform::FolderIdentity> search_root_identity_;
  std::shared_ptr<const platform::WalkedFolders> walked_;
  int update_depth_ = 0;
  bool reset_pending_ = false;
  FoundListObserver* observer_ = nullptr;
};

}  // namespace oxl::search
