#include "search/search_command.h"

#include <string>
#include <vector>

#include "core/texts.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "search/tree_walk.h"

namespace oxl::search {

namespace {

using core::Command;

// Turns the Search command back on however the walk ends, an exception included.
class SearchButtonGuard {
 public:
  explicit SearchButtonGuard(core::MainView& view) : view_(view) {
    view_.SetCommandEnabled(Command::kSearch, false);
  }
  ~SearchButtonGuard() { view_.SetCommandEnabled(Command::kSearch, true); }
  SearchButtonGuard(const SearchButtonGuard&) = delete;
  SearchButtonGuard& operator=(const SearchButtonGuard&) = delete;

 private:
  core::MainView& view_;
};

// Folder results serve Copy only and file results serve Delete and Replace only, each when the
// first entry still exists: Delete and Replace must never reach a list of folders, which they
// would remove with everything inside.
void UpdateCommandAvailability(core::MainView& view, const FoundList& found) {
  const bool folders = found.FoundImageIndex() == kFolderImage;
  const bool any = found.Count() > 0;
  const std::string first = any ? found.At(0).path : std::string();
  const bool copy = any && folders && platform::DirectoryExists(first);
  const bool delete_or_replace = any && !folders && platform::FileExists(first);
  view.SetCommandEnabled(Command::kCopy, copy);
  view.SetCommandEnabled(Command::kDelete, delete_or_replace);
  view.SetCommandEnabled(Command::kReplace, delete_or_replace);
}

}  // namespace

void SearchExecute(core::MainView& view, FoundList& found) {
  const std::string filter = view.FilterText();
  if (filter.empty()) {
    view.ShowError(std::string(core::texts::kChooseFilterFirst));
    return;
  }
  {
    SearchButtonGuard guard(view);
    std::vector<std::string> paths;
    const std::string root = view.SearchRoot();
    const PendingEvents pending = [&view] { return view.ProcessPendingEvents(); };
    const bool file_mode = filter.find('.') != std::string::npos;
    const bool completed = file_mode ? FindFilesContaining(root, filter, paths, pending)
                                     : FindFoldersContaining(root, filter, paths, pending);
    if (!completed)
      return;  // the window is closing: leave everything as it is
    found.SetFoundImageIndex(file_mode ? kFileImage : kFolderImage);
    found.SetSearchRoot(platform::IncludeTrailingPathDelimiter(root));
    view.SetCountText(file_mode ? core::texts::FilesFound(paths.size())
                                : core::texts::FoldersFound(paths.size()));
    found.Refill(std::move(paths));
  }
  UpdateCommandAvailability(view, found);
}

}  // namespace oxl::search
