#include "search/tree_walk.h"

#include <deque>
#include <string>

#include "platform/text/path.h"
#include "platform/text/text_case.h"
#include "platform/walk/folder_listing.h"
#include "platform/walk/folder_read_ahead.h"
#include "search/standing_names.h"

namespace oxl::search {

namespace {

using platform::EntryFilter;
using platform::FolderListing;
using platform::FolderReadAhead;

// One folder of the walk: its entries, where the walk is among them, and its path.
struct Frame {
  const FolderListing* listing = nullptr;
  std::size_t next = 0;
  std::size_t path_length = 0;   // length of the folder's path, delimiter included
  std::size_t upper_length = 0;  // the same for its upper-cased form
  bool path_matches = false;     // the folder's own path holds the filter: all below match
  bool stamp_recorded = false;   // its stamp is among the walked folders'
};

// A loop over an explicit stack rather than recursion, so that trees of any depth fit.
// The folder's upper-cased path is kept from level to level: each name is upper-cased once,
// and the filter is searched only where it can newly occur, at the end of the path.
class TreeWalk {
 public:
  TreeWalk(std::string_view filter, EntryFilter entries, FoundPaths& list,
           const PendingEvents& pending, FolderReadAhead& reader, const WalkOptions& options)
      : filter_upper_(platform::AnsiUpperCase(filter)),
        list_folders_(entries == EntryFilter::kVisibleFolders),
        reader_(reader),
        list_(list),
        pending_(pending),
        options_(options) {}

  bool Run(std::string_view folder) {
    path_ = platform::IncludeTrailingPathDelimiter(folder);
    frames_.resize(1);
    const FolderReadAhead::Child root_read = reader_.OpenRoot(path_, frames_[0].listing);
    if (root_read == FolderReadAhead::Child::kUnreadable)
      TellUnreadable();
    if (root_read == FolderReadAhead::Child::kNoHandleLeft)
      return TellOutOfHandles();
    if (root_read != FolderReadAhead::Child::kOpened)
      return root_read != FolderReadAhead::Child::kStopped;
    CountFolderRead();
    upper_.clear();
    platform::AppendUpperCase(path_, upper_);
    Frame& root = frames_[0];
    root.next = 0;
    root.path_length = path_.size();
    root.upper_length = upper_.size();
    root.path_matches = upper_.find(filter_upper_) != std::string::npos;
    root.stamp_recorded = false;

    const char delimiter = platform::PathDelim();
    std::size_t depth = 0;
    for (;;) {
      Frame& frame = frames_[depth];
      if (frame.next == frame.listing->size()) {
        reader_.Close();
        if (depth == 0)
          return true;
        --depth;
        continue;
      }
      const FolderListing::Entry& entry = (*frame.listing)[frame.next++];
      const std::string_view name = frame.listing->Name(entry);
      const bool matches = frame.path_matches || NameCompletesMatch(frame, name);
      if (!entry.is_folder) {
        // Most files do not match: their path is only written out for those that do. The
        // program's own files are listed only for the name they stand for.
        if (name.size() > 1 && name[0] == '.' && name[1] == '~') {
          const std::string_view stands_for = StandingName(*frame.listing, frame.next - 1, name);
          if (!stands_for.empty() && stands_for != name &&
              (frame.path_matches || NameCompletesMatch(frame, stands_for))) {
            AppendPath(frame.path_length, stands_for, false);
            RecordStamp(depth);
          }
          if (stands_for != name)
            continue;
        }
        if (matches) {
          AppendPath(frame.path_length, name, false);
          RecordStamp(depth);
        }
        continue;
      }
      const bool listed = list_folders_ && matches;
      if (listed) {
        AppendPath(frame.path_length, name, true);
        RecordStamp(depth);
      }
      if (pending_ && !pending_())
        return false;  // the reader closes what is open
      path_.resize(frame.path_length);
      path_.append(name);
      path_.push_back(delimiter);
      if (frames_.size() == depth + 1)
        frames_.emplace_back();
      Frame& child = frames_[depth + 1];
      const FolderReadAhead::Child opened = reader_.OpenChild(name, path_, child.listing);
      if (opened == FolderReadAhead::Child::kStopped)
        return false;
      if (opened == FolderReadAhead::Child::kNoHandleLeft)
        return TellOutOfHandles();
      if (opened == FolderReadAhead::Child::kUnreadable)
        TellUnreadable();
      if (opened != FolderReadAhead::Child::kOpened)
        continue;
      CountFolderRead();
      child.next = 0;
      child.path_length = path_.size();
      child.path_matches = matches;
      child.stamp_recorded = false;
      if (listed)
        RecordStamp(depth + 1);
      if (!matches) {
        // upper_ still ends with this name, as NameCompletesMatch left it. The delimiter is part
        // of what the folder adds to its children's paths: a filter ending with it may match now.
        upper_.push_back(delimiter);
        child.upper_length = upper_.size();
        child.path_matches = EndsWithFilter(upper_);
      }
      ++depth;
    }
  }

 private:
  void CountFolderRead() {
    if (options_.folders_read != nullptr)
      ++*options_.folders_read;
  }

  // The stamps of the folder of frame `depth`, where an entry lies or which is listed, and of
  // the folder that holds it, which vouches for it (the root vouches for itself); once a folder.
  // path_ begins with the folder's path.
  void RecordStamp(std::size_t depth) {
    Frame& frame = frames_[depth];
    if (options_.walked == nullptr || frame.stamp_recorded)
      return;
    frame.stamp_recorded = true;
    const std::string_view path(path_);
    options_.walked->Record(path.substr(0, frame.path_length), frame.listing->stamp(), depth == 0);
    if (depth > 0) {
      const Frame& parent = frames_[depth - 1];
      options_.walked->Record(path.substr(0, parent.path_length), parent.listing->stamp(), true);
    }
  }

  // path_ holds the folder that could not be read.
  void TellUnreadable() {
    if (options_.listener != nullptr)
      options_.listener->Unreadable(path_);
  }

  // The same for a folder there was no handle to read with; the walk ends there.
  bool TellOutOfHandles() {
    if (options_.listener != nullptr)
      options_.listener->OutOfHandles(path_);
    return false;
  }

  // Adds the folder's path (its first `folder_length` characters of path_) and `name` to the
  // list, with the delimiter after it for a folder.
  void AppendPath(std::size_t folder_length, std::string_view name, bool folder) {
    const char delimiter = platform::PathDelim();
    list_.Append({std::string_view(path_).substr(0, folder_length), name,
                  std::string_view(&delimiter, folder ? 1 : 0)});
    if (options_.listener != nullptr)
      options_.listener->Found(list_.Path(list_.Count() - 1));
  }

  // Upper-cases `name` after the folder's upper-cased path and looks for the filter in the part
  // that the name can complete: an earlier occurrence, the folder's own delimiter included,
  // would already have matched the folder.
  bool NameCompletesMatch(const Frame& frame, std::string_view name) {
    upper_.resize(frame.upper_length);
    platform::AppendUpperCase(name, upper_);
    const std::size_t overlap = filter_upper_.empty() ? 0 : filter_upper_.size() - 1;
    const std::size_t start = frame.upper_length > overlap ? frame.upper_length - overlap : 0;
    return upper_.find(filter_upper_, start) != std::string::npos;
  }

  bool EndsWithFilter(std::string_view upper) const {
    return upper.size() >= filter_upper_.size() &&
           upper.substr(upper.size() - filter_upper_.size()) == filter_upper_;
  }

  const std::string filter_upper_;
  const bool list_folders_;
  FolderReadAhead& reader_;
  FoundPaths& list_;
  const PendingEvents& pending_;
  std::deque<Frame> frames_;  // a deque keeps the frames in place while deeper ones are added
  std::string path_;
  std::string upper_;
  const WalkOptions& options_;
};

bool Walk(std::string_view folder, std::string_view filter, EntryFilter entries, FoundPaths& list,
          const PendingEvents& pending, const WalkOptions& options) {
  // Declared first, so that the workers are stopped and joined after the walk, however it ends.
  FolderReadAhead reader(entries, options.reads_in_flight, pending);
  return TreeWalk(filter, entries, list, pending, reader, options).Run(folder);
}

}  // namespace

bool FindFilesContaining(std::string_view folder, std::string_view filter, FoundPaths& list,
                         const PendingEvents& pending, const WalkOptions& options) {
  return Walk(folder, filter, EntryFilter::kEverything, list, pending, options);
}

bool FindFoldersContaining(std::string_view folder, std::string_view filter, FoundPaths& list,
                           const PendingEvents& pending, const WalkOptions& options) {
  return Walk(folder, filter, EntryFilter::kVisibleFolders, list, pending, options);
}

}  // namespace oxl::search
