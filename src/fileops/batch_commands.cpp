#include "fileops/batch_commands.h"

#include <functional>
#include <optional>

#include "core/texts.h"
#include "fileops/replace_file.h"
#include "fileops/shell_file_ops.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace oxl::fileops {

namespace {

using core::Command;

// Switches the command's own button off for its loop and on again after it, whatever happens.
class ButtonOffDuringLoop {
 public:
  ButtonOffDuringLoop(core::MainView& view, Command command) : view_(view), command_(command) {
    view_.SetCommandEnabled(command_, false);
  }
  ~ButtonOffDuringLoop() { view_.SetCommandEnabled(command_, true); }
  ButtonOffDuringLoop(const ButtonOffDuringLoop&) = delete;
  ButtonOffDuringLoop& operator=(const ButtonOffDuringLoop&) = delete;

 private:
  core::MainView& view_;
  Command command_;
};

// Runs `operation` on the path of every active entry and returns the count: the number of
// entries less one per inactive entry, whatever each operation achieved.
std::size_t ForEachActiveEntry(core::MainView& view, Command command,
                               const search::FoundList& found,
                               const std::function<void(const std::string&)>& operation) {
  std::size_t count = 0;
  if (found.Count() > 0) {
    ButtonOffDuringLoop off(view, command);
    count = found.Count();
    for (std::size_t i = 0; i < found.Count(); ++i) {
      const search::FoundEntry& entry = found.At(i);
      if (entry.Active()) {
        operation(entry.path);
      } else {
        --count;
      }
    }
  }
  return count;
}

// Copy and Replace need a source file that exists now (a link whose target is gone does not);
// without one they show the message and do nothing else.
bool SourceFileChosen(core::MainView& view, const std::string& source) {
  if (platform::SourceFileExists(source))
    return true;
  view.ShowError(std::string(core::texts::kChooseFileFirst));
  return false;
}

// The commands act beneath the folder that the search walked, so that no path of the list can lead
// them elsewhere through a link made since.
class CommandScope {
 public:
  explicit CommandScope(const search::FoundList& found) {
    if (!found.SearchRoot().empty())
      own_.emplace(found.SearchRoot());
  }
  const platform::TreeScope& get() const { return own_ ? *own_ : platform::TreeScope::Anywhere(); }

 private:
  std::optional<platform::TreeScope> own_;
};

bool IsFolderEntryText(const std::string& path) {
  return !path.empty() && path.back() == platform::PathDelim();
}

}  // namespace

void CopyFilesExecute(core::MainView& view, const search::FoundList& found) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return;
  const std::string name = platform::ExtractFileName(source);
  const CommandScope scope(found);
  const std::size_t count = ForEachActiveEntry(
      view, Command::kCopy, found,
      [&](const std::string& path) { ShellCopyFile(view, source, path + name, scope.get()); });
  view.SetCountText(core::texts::FilesCopied(count));
}

void DeleteFilesExecute(core::MainView& view, const search::FoundList& found) {
  const CommandScope scope(found);
  // Only entries listed as folders are removed as folder trees.
  const std::size_t count =
      ForEachActiveEntry(view, Command::kDelete, found, [&](const std::string& path) {
        ShellDeletePath(
            view, path, scope.get(),
            IsFolderEntryText(path) ? platform::Removal::kAnything : platform::Removal::kFileOnly);
      });
  view.SetCountText(core::texts::FilesDeleted(count));
}

void ReplaceFilesExecute(core::MainView& view, const search::FoundList& found) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return;
  const CommandScope scope(found);
  const std::size_t count = ForEachActiveEntry(
      view, Command::kReplace, found,
      [&](const std::string& path) { ReplaceWithSource(view, source, path, scope.get()); });
  view.SetCountText(core::texts::FilesReplaced(count));
}

}  // namespace oxl::fileops
