#include "search/search_command.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress_pace.h"
#include "core/texts.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "search/standing_names.h"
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
// first entry still exists (or waits under a name of the program's own): Delete and Replace must
// never reach a list of folders, which they would remove with everything inside.
// The first entry is asked by its path, then, where that fails, beneath the root by the folder's
// handle as the commands reach it: a path longer than the system takes in one call is there too.
void UpdateCommandAvailability(core::MainView& view, const FoundList& found) {
  const bool folders = found.FoundImageIndex() == kFolderImage;
  const bool any = found.Count() > 0;
  const std::string first = any ? std::string(found.Path(0)) : std::string();
  std::optional<platform::TreeScope> beneath_root;
  const auto scope = [&]() -> const platform::TreeScope& {
    if (!beneath_root)
      beneath_root.emplace(found.SearchRoot(), found.SearchRootIdentity());
    return *beneath_root;
  };
  const bool copy =
      any && folders && (platform::DirectoryExists(first) || ListedFolderExists(first, scope()));
  const bool delete_or_replace =
      any && !folders && (ListedFileExists(first) || ListedFileExists(first, scope()));
  view.SetCommandEnabled(Command::kCopy, copy);
  view.SetCommandEnabled(Command::kDelete, delete_or_replace);
  view.SetCommandEnabled(Command::kReplace, delete_or_replace);
}

// The walk's news, handed on to the view.
class TellTheView final : public WalkListener {
 public:
  explicit TellTheView(core::MainView& view) : view_(view) {}
  void Found(std::string_view path) override { view_.EntryFound(path); }
  void Unreadable(std::string_view folder) override {
    unreadable.emplace_back(folder);
    view_.FolderUnreadable(folder);
  }
  void OutOfHandles(std::string_view folder) override { out_of_handles_at = folder; }

  std::vector<std::string> unreadable;
  std::optional<std::string> out_of_handles_at;

 private:
  core::MainView& view_;
};

}  // namespace

void SearchExecute(core::MainView& view, FoundList& found, const core::StopSignal& stop) {
  const std::string filter = view.FilterText();
  if (filter.empty()) {
    view.ShowError(std::string(core::texts::kChooseFilterFirst));
    return;
  }
  TellTheView listener(view);
  {
    SearchButtonGuard guard(view);
    // Filled apart from the list, which keeps the previous search's entries until this walk
    // has completed.
    FoundPaths paths;
    const std::string root = view.SearchRoot();
    // Taken before the walk opens the root, so that the commands act on the tree it walked.
    const std::optional<platform::FolderIdentity> root_identity = platform::IdentifyFolder(root);
    std::size_t folders_read = 0;
    core::ProgressPace pace(std::chrono::milliseconds(250));
    const PendingEvents pending = [&] {
      if (pace.Due())
        view.SetProgressText(core::texts::SearchProgress(folders_read, paths.Count()));
      return view.ProcessPendingEvents() && !stop.Raised();
    };
    const bool file_mode = IsFileFilter(filter);
    auto walked = std::make_shared<platform::WalkedFolders>();
    WalkOptions options;
    options.folders_read = &folders_read;
    options.walked = walked.get();
    options.listener = &listener;
    const bool completed = file_mode ? FindFilesContaining(root, filter, paths, pending, options)
                                     : FindFoldersContaining(root, filter, paths, pending, options);
    if (!completed) {
      // Closing the window, Échap or no handle left: the previous list, its count and the
      // commands stay.
      if (listener.out_of_handles_at) {
        view.SetProgressText(std::string(core::texts::kSearchStopped));
        view.ShowSearchFailure(core::texts::SearchOutOfHandles(*listener.out_of_handles_at));
      } else if (stop.Raised()) {
        view.SetProgressText(std::string(core::texts::kSearchStopped));
      }
      return;
    }
    view.SetProgressText(std::string());
    found.SetFoundImageIndex(file_mode ? kFileImage : kFolderImage);
    found.SetSearchRoot(platform::IncludeTrailingPathDelimiter(root), root_identity,
                        std::move(walked));
    view.SetCountText(file_mode ? core::texts::FilesFound(paths.Count())
                                : core::texts::FoldersFound(paths.Count()));
    found.Refill(std::move(paths));
  }
  UpdateCommandAvailability(view, found);
  // Said once the window shows what was found: a folder left out is no empty folder.
  if (!listener.unreadable.empty())
    view.ShowUnreadableFolders(core::texts::FoldersUnreadable(listener.unreadable.size()),
                               listener.unreadable);
}

}  // namespace oxl::search
