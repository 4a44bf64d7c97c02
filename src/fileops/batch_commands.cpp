#include "fileops/batch_commands.h"

#include <functional>

#include "fileops/replace_file.h"
#include "fileops/shell_file_ops.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "ui/texts.h"

namespace oxl::fileops {

namespace {

using ui::Command;

// Switches the command's own button off for its loop and on again after it, whatever happens.
class ButtonOffDuringLoop {
 public:
  ButtonOffDuringLoop(ui::MainView& view, Command command) : view_(view), command_(command) {
    view_.SetCommandEnabled(command_, false);
  }
  ~ButtonOffDuringLoop() { view_.SetCommandEnabled(command_, true); }
  ButtonOffDuringLoop(const ButtonOffDuringLoop&) = delete;
  ButtonOffDuringLoop& operator=(const ButtonOffDuringLoop&) = delete;

 private:
  ui::MainView& view_;
  Command command_;
};

// Runs `operation` on the path of every active entry and returns the count: the number of
// entries less one per inactive entry, whatever each operation achieved.
std::size_t ForEachActiveEntry(ui::MainView& view, Command command, const search::FoundList& found,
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

// Copy and Replace need a source file that exists now; without one they show the message and
// do nothing else.
bool SourceFileChosen(ui::MainView& view, const std::string& source) {
  if (platform::FileExists(source))
    return true;
  view.ShowError(std::string(ui::texts::kChooseFileFirst));
  return false;
}

}  // namespace

void CopyFilesExecute(ui::MainView& view, const search::FoundList& found) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return;
  const std::string name = platform::ExtractFileName(source);
  const std::size_t count = ForEachActiveEntry(
      view, Command::kCopy, found,
      [&](const std::string& path) { ShellCopyFile(view, source, path + name); });
  view.SetCountText(ui::texts::FilesCopied(count));
}

void DeleteFilesExecute(ui::MainView& view, const search::FoundList& found) {
  const std::size_t count = ForEachActiveEntry(
      view, Command::kDelete, found, [&](const std::string& path) { ShellDeletePath(view, path); });
  view.SetCountText(ui::texts::FilesDeleted(count));
}

void ReplaceFilesExecute(ui::MainView& view, const search::FoundList& found) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return;
  const std::size_t count =
      ForEachActiveEntry(view, Command::kReplace, found,
                         [&](const std::string& path) { ReplaceWithSource(view, source, path); });
  view.SetCountText(ui::texts::FilesReplaced(count));
}

}  // namespace oxl::fileops
