#include "search/found_list.h"

#include <algorithm>

namespace oxl::search {

void FoundList::NotifyReset() {
  if (update_depth_ > 0) {
    reset_pending_ = true;
  } else if (observer_ != nullptr) {
    observer_->FoundListReset();
  }
}

void FoundList::Clear() {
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
  entries_.push_back({std::move(path), image_index});
  NotifyReset();
}

void FoundList::SetImageIndex(std::size_t index, int value) {
  entries_.at(index).image_index = value;
  if (update_depth_ > 0) {
    reset_pending_ = true;
  } else if (observer_ != nullptr) {
    observer_->FoundEntryChanged(index);
  }
}

void FoundList::Toggle(std::size_t index) {
  const int low_byte = entries_.at(index).image_index & 0xFF;
  SetImageIndex(index, low_byte ^ found_image_index_);
}

void FoundList::Refill(std::vector<std::string>&& paths) {
  BeginUpdate();  // the window hears of the new list once, cleared and refilled
  Clear();
  entries_.reserve(paths.size());
  for (std::string& path : paths)
    Add(std::move(path), found_image_index_);
  EndUpdate();
}

std::size_t FoundList::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const FoundEntry& e) { return e.Active(); }));
}

}  // namespace oxl::search
