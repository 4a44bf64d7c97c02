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
  entries_.clear();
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

void FoundList::Add(std::string path, int image_index) {
  AnnounceReset();
  entries_.push_back({std::move(path), image_index});
  NotifyReset();
}

void FoundList::SetImageIndex(std::size_t index, int value) {
  FoundEntry& entry = entries_.at(index);
  if (update_depth_ > 0)
    AnnounceReset();  // inside an update every change is told as part of its one reset
  entry.image_index = value;
  if (update_depth_ == 0 && observer_ != nullptr)
    observer_->FoundEntryChanged(index);
}

void FoundList::Toggle(std::size_t index) {
  const int low_byte = entries_.at(index).image_index & 0xFF;
  SetImageIndex(index, low_byte ^ found_image_index_);
}

void FoundList::Refill(std::vector<std::string>&& paths) {
  // The window hears of the new list once, cleared and refilled; the bracket closes even when
  // memory runs out on the way, so that the window is told of what the list holds.
  struct UpdateBracket {
    FoundList& list;
    explicit UpdateBracket(FoundList& l) : list(l) { list.BeginUpdate(); }
    ~UpdateBracket() { list.EndUpdate(); }
  } bracket(*this);
  Clear();
  entries_.reserve(paths.size());
  for (std::string& path : paths)
    Add(std::move(path), found_image_index_);
}

std::size_t FoundList::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const FoundEntry& e) { return e.Active(); }));
}

}  // namespace oxl::search
