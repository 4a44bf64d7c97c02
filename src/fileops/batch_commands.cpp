#include "fileops/batch_commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/texts.h"
#include "fileops/command_run.h"
#include "fileops/replace_file.h"
#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

using core::Command;

// Copy and Replace need a source file that exists now (a link whose target is gone does not);
// without one they show the message and do nothing else.
bool SourceFileChosen(core::MainView& view, const std::string& source) {
  if (platform::SourceFileExists(source))
    return true;
  view.ShowError(std::string(core::texts::kChooseFileFirst));
  return false;
}

// A listed file that is not under its name may wait under a name of the program's own, where a
// cut-off run set it aside: it takes its name back first, so that Delete removes it.
void SettleIfAside(const std::string& path, const platform::TreeScope& scope) {
  if (!platform::EndsWithPathDelimiter(path) && !platform::EntryExists(path))
    RemoveLeftoversOf(path, scope);
}

// The count panel's text after `command`: how many entries it did, said to be a part only when
// it stopped before its last entry.
std::string CountText(Command command, const CommandOutcome& outcome) {
  const std::string done = DoneCount(command, outcome.done);
  if (!outcome.stopped)
    return done;
  const std::string_view stopped = command == Command::kCopy     ? core::texts::kCopyStopped
                                   : command == Command::kDelete ? core::texts::kDeleteStopped
                                                                 : core::texts::kReplaceStopped;
  return core::texts::StoppedCount(stopped, done);
}

// The commands act beneath the folder that the search walked, so that no path of the list can lead
// them elsewhere through a link made since.
class CommandScope {
 public:
  explicit CommandScope(const search::FoundList& found) {
    if (!found.SearchRoot().empty())
      own_.emplace(found.SearchRoot(), found.SearchRootIdentity(), found.WalkedFolders());
  }
  const platform::TreeScope& get() const { return own_ ? *own_ : platform::TreeScope::Anywhere(); }

 private:
  std::optional<platform::TreeScope> own_;
};

}  // namespace

std::string DoneCount(Command command, std::size_t done) {
  switch (command) {
    case Command::kCopy:
      return core::texts::FilesCopied(done);
    case Command::kDelete:
      return core::texts::FilesDeleted(done);
    default:
      return core::texts::FilesReplaced(done);
  }
}

CommandOutcome CopyFilesExecute(core::MainView& view, const search::FoundList& found,
                                const core::StopSignal& stop, std::size_t in_flight) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const std::string name = platform::ExtractFileName(source);
  const CommandScope scope(found);
  const CommandOutcome outcome =
      CommandRun(view, Command::kCopy, found, stop, in_flight, scope.get(),
                 [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                   return ShellCopyFile(dialogue, source, path + name, scope.get());
                 })
          .Run();
  view.SetCountText(CountText(Command::kCopy, outcome));
  return outcome;
}

CommandOutcome DeleteFilesExecute(core::MainView& view, const search::FoundList& found,
                                  const core::StopSignal& stop, std::size_t in_flight) {
  const CommandScope scope(found);
  // Only entries listed as folders are removed as folder trees.
  const CommandOutcome outcome =
      CommandRun(view, Command::kDelete, found, stop, in_flight, scope.get(),
                 [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                   SettleIfAside(path, scope.get());
                   return ShellDeletePath(dialogue, path, scope.get(),
                                          platform::EndsWithPathDelimiter(path)
                                              ? platform::Removal::kAnything
                                              : platform::Removal::kFileOnly);
                 })
          .Run();
  view.SetCountText(CountText(Command::kDelete, outcome));
  return outcome;
}

CommandOutcome ReplaceFilesExecute(core::MainView& view, const search::FoundList& found,
                                   const core::StopSignal& stop, std::size_t in_flight) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const CommandScope scope(found);
  const CommandOutcome outcome =
      CommandRun(view, Command::kReplace, found, stop, in_flight, scope.get(),
                 [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                   return ReplaceWithSource(dialogue, source, path, scope.get());
                 })
          .Run();
  view.SetCountText(CountText(Command::kReplace, outcome));
  return outcome;
}

}  // namespace oxl::fileops
