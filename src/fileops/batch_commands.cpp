#include "fileops/batch_commands.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/error_reason.h"
#include "core/progress_pace.h"
#include "core/texts.h"
#include "fileops/command_dialogue.h"
#include "fileops/replace_file.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"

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

// One entry's operation; what it returns is the primitive's own word on what it did.
using Operation = std::function<EntryOutcome(core::FileOpsDialogue&, const std::string&)>;

// The graver of what the primitive returned and what it told the user: a failure reported
// counts even where the primitive's answer says nothing of it.
EntryOutcome Graver(EntryOutcome returned, EntryOutcome told) {
  if (returned == EntryOutcome::kFailed || told == EntryOutcome::kFailed)
    return EntryOutcome::kFailed;
  if (returned == EntryOutcome::kKept || told == EntryOutcome::kKept)
    return EntryOutcome::kKept;
  return EntryOutcome::kDone;
}

// Runs `operation` on the path of every active entry, showing how far it got, and returns what
// each achieved (until Échap stops the loop after one). Failures are shown in one report at the
// end, counted against the entries handled. Before each entry, the root must still be the folder
// the search walked: once it is not, the paths of the list would lead into another folder, and
// the loop stops.
CommandOutcome ForEachActiveEntry(core::MainView& view, Command command,
                                  const search::FoundList& found, const core::StopSignal& stop,
                                  const platform::TreeScope& scope, const Operation& operation) {
  CommandOutcome outcome;
  outcome.started = true;
  if (found.Count() == 0)
    return outcome;
  CommandDialogue dialogue(view);
  {
    ButtonOffDuringLoop off(view, command);
    const std::size_t active = found.ActiveCount();
    core::ProgressPace pace(std::chrono::milliseconds(100));
    // Each path is copied out of the list before its operation: a view into the list's text
    // would not outlive a refill, should anything the operation shows let a search run.
    std::string path;
    for (std::size_t i = 0; i < found.Count(); ++i) {
      if (!found.Active(i))
        continue;
      if (stop.Raised()) {
        outcome.stopped = true;
        break;
      }
      if (pace.Due()) {
        view.SetProgressText(core::texts::CommandProgress(outcome.Handled(), active));
        view.LetCommandShowProgress();
        if (stop.Raised()) {
          outcome.stopped = true;
          break;
        }
      }
      path.assign(found.Path(i));
      dialogue.BeginOperation();
      if (const platform::FileError moved = scope.RootStillInPlace(); moved) {
        dialogue.ReportFileError(
            core::texts::StoppedRootMoved(found.SearchRoot(), core::FileErrorReason(moved)));
        outcome.Add(EntryOutcome::kFailed);
        outcome.stopped = true;
        break;
      }
      const EntryOutcome returned = operation(dialogue, path);
      outcome.Add(Graver(returned, dialogue.OperationOutcome()));
    }
    view.SetProgressText(std::string());
  }
  dialogue.ShowReport(outcome);
  return outcome;
}

EntryOutcome OfCopy(CopyOutcome copy) {
  switch (copy) {
    case CopyOutcome::kCopied:
      return EntryOutcome::kDone;
    case CopyOutcome::kDeclined:
      return EntryOutcome::kKept;
    case CopyOutcome::kSameFile:
    case CopyOutcome::kFailed:
      break;
  }
  return EntryOutcome::kFailed;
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
      own_.emplace(found.SearchRoot(), found.SearchRootIdentity());
  }
  const platform::TreeScope& get() const { return own_ ? *own_ : platform::TreeScope::Anywhere(); }

 private:
  std::optional<platform::TreeScope> own_;
};

}  // namespace

CommandOutcome CopyFilesExecute(core::MainView& view, const search::FoundList& found,
                                const core::StopSignal& stop) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const std::string name = platform::ExtractFileName(source);
  const CommandScope scope(found);
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kCopy, found, stop, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           return OfCopy(ShellCopyFile(dialogue, source, path + name, scope.get()));
                         });
  view.SetCountText(core::texts::FilesCopied(outcome.done));
  return outcome;
}

CommandOutcome DeleteFilesExecute(core::MainView& view, const search::FoundList& found,
                                  const core::StopSignal& stop) {
  const CommandScope scope(found);
  // Only entries listed as folders are removed as folder trees.
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kDelete, found, stop, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           const bool gone = ShellDeletePath(dialogue, path, scope.get(),
                                                             platform::EndsWithPathDelimiter(path)
                                                                 ? platform::Removal::kAnything
                                                                 : platform::Removal::kFileOnly);
                           return gone ? EntryOutcome::kDone : EntryOutcome::kFailed;
                         });
  view.SetCountText(core::texts::FilesDeleted(outcome.done));
  return outcome;
}

CommandOutcome ReplaceFilesExecute(core::MainView& view, const search::FoundList& found,
                                   const core::StopSignal& stop) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const CommandScope scope(found);
  // Replace says what it did only to the user: its failures and its « Non » are its outcome.
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kReplace, found, stop, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           ReplaceWithSource(dialogue, source, path, scope.get());
                           return EntryOutcome::kDone;
                         });
  view.SetCountText(core::texts::FilesReplaced(outcome.done));
  return outcome;
}

}  // namespace oxl::fileops
