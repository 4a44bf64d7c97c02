// Windows: the folders are still read one at a time, on the walk's own thread, by
// FolderTreeReader; the interface is the one the Linux read-ahead serves.
#include <deque>

#include "platform/folder_read_ahead.h"

namespace oxl::platform {

struct FolderReadAhead::State {
  explicit State(EntryFilter filter) : reader(filter) {}
  FolderTreeReader reader;
  std::deque<FolderListing> listings;  // one per open folder
};

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned /*reads_in_flight*/,
                                 std::function<bool()> /*while_waiting*/)
    : state_(std::make_unique<State>(filter)) {}

FolderReadAhead::~FolderReadAhead() = default;

const FolderListing* FolderReadAhead::OpenRoot(const std::string& path) {
  state_->listings.resize(1);
  if (!state_->reader.OpenRoot(path, state_->listings.back()))
    return nullptr;
  return &state_->listings.back();
}

FolderReadAhead::Child FolderReadAhead::OpenChild(std::string_view name, const std::string& path,
                                                  const FolderListing*& out) {
  State& s = *state_;
  s.listings.emplace_back();
  if (!s.reader.OpenChild(name, path, s.listings.back())) {
    s.listings.pop_back();
    return Child::kSkipped;
  }
  out = &s.listings.back();
  return Child::kOpened;
}

void FolderReadAhead::Close() {
  state_->reader.Close();
  if (!state_->listings.empty())
    state_->listings.pop_back();
}

}  // namespace oxl::platform
