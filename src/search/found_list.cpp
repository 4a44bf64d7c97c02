#include "search/found_list.h"

#include <algorithm>

namespace oxl::search {

// Before every change that ends in a reset; inside an update, only before its first.
void FoundList::AnnounceReset() {
  if (update_depth_ > 0) {
    if (reset_pending_)
      return;
    reset_pending_ = true;
  }
  if (observer_ != nullptr)
    observer_->FoundListAboutToReset();
}

void FoundList::NotifyReset() {
  if (update_depth_ == 0 && observer_ != nullptr)
    observer_->FoundListReset();
}

void FoundList::Clear() {
  AnnounceReset();
  paths_.Clear();
  image_indexes_ = std::vector<std::uint8_t>();
  NotifyReset();
}

void FoundList::BeginUpdate() {
  ++update_depth_;
}

void FoundList::EndUpdate() {
  if (update_depth_ == 0 || --update_depth_ > 0)
    return;
  if (reset_pending_) {
    reset_pending_ = false;
    NotifyReset();
  }
}

void FoundList::Add(std::string_view path, int image_index) {
  AnnounceReset();
  image_indexes_.push_back(static_cast<std::uint8_t>(image_index & 0xFF));
  try {
    paths_.Append(path);
  } catch (...) {
    image_indexes_.pop_back();  // one switch per path, whatever fails
    throw;
  }
  NotifyReset();
}

void FoundList::SetImageIndex(std::size_t index, int value) {
  std::uint8_t& entry = image_indexes_.at(index);
  if (update_depth_ > 0)
    AnnounceReset();  // inside an update every change is told as part of its one reset
  entry = static_cast<std::uint8_t>(value & 0xFF);
  if (update_depth_ == 0 && observer_ != nullptr)
    observer_->FoundEntryChanged(index);
}

void FoundList::Toggle(std::size_t index) {
  SetImageIndex(index, image_indexes_.at(index) ^ found_image_index_);
}

void FoundList::Refill(FoundPaths&& paths) {
  // The window hears of the new list once, cleared and refilled; the bracket closes even when
  // memory runs out on the way, so that the window is told of what the list holds.
  struct UpdateBracket {
    FoundList& list;
    explicit UpdateBracket(FoundList& l) : list(l) { list.BeginUpdate(); }
    ~UpdateBracket() { list.EndUpdate(); }
  } bracket(*this);
  Clear();
  // The switches first: should they not fit in memory, the list stays empty rather than holding
  // paths without them.
  image_indexes_.assign(paths.Count(), found_image_index_);
  paths_ = std::move(paths);
}

std::size_t FoundList::ActiveCount() const {
  return image_indexes_.size() - static_cast<std::size_t>(std::count(
                                     image_indexes_.begin(), image_indexes_.end(), kInactiveImage));
}

}  // namespace oxl::search
