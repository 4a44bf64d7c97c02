#include "fileops/batch_commands.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/error_reason.h"
#include "core/progress_pace.h"
#include "core/texts.h"
#include "fileops/command_dialogue.h"
#include "fileops/entry_pipeline.h"
#include "fileops/replace_file.h"
#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"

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
using Operation = EntryPipeline::Operation;

// The graver of what the primitive returned and what it told the user: a failure reported
// counts even where the primitive's answer says nothing of it.
EntryOutcome Graver(EntryOutcome returned, EntryOutcome told) {
  if (returned == EntryOutcome::kFailed || told == EntryOutcome::kFailed)
    return EntryOutcome::kFailed;
  if (returned == EntryOutcome::kKept || told == EntryOutcome::kKept)
    return EntryOutcome::kKept;
  return EntryOutcome::kDone;
}

// The folder an entry's operation changes, with its final delimiter: two entries whose folders
// are the same (by path, letter case aside, or by the identity the search took) or one within
// the other are never in flight together. A file entry changes its folder; a folder entry
// receives the copy, or goes from its parent folder.
EntryPipeline::Place PlaceOf(Command command, const std::string& path,
                             const platform::WalkedFolders* walked) {
  std::string folder;
  if (!platform::EndsWithPathDelimiter(path))
    folder = platform::ExtractFilePath(path);
  else if (command == Command::kCopy)
    folder = path;
  else
    folder = platform::ExtractFilePath(platform::ExcludeTrailingPathDelimiter(path));
  EntryPipeline::Place place;
  if (const platform::WalkedFolders::Walked* seen = walked ? walked->Find(folder) : nullptr)
    place.identity = seen->stamp.identity;
  place.path = platform::AnsiUpperCase(folder);
  return place;
}

// The entries a command acts on, in list order, with what is left to do.
class ActiveEntries {
 public:
  explicit ActiveEntries(const search::FoundList& found) : found_(found) { Skip(); }
  bool Left() const { return next_ < found_.Count(); }
  // The next entry's path, copied out of the list: a view into the list's text would not
  // outlive a refill, should anything the command shows let a search run.
  std::string Path() const { return std::string(found_.Path(next_)); }
  void Advance() {
    ++next_;
    Skip();
  }

 private:
  void Skip() {
    while (next_ < found_.Count() && !found_.Active(next_))
      ++next_;
  }
  const search::FoundList& found_;
  std::size_t next_ = 0;
};

// Runs `operation` on the path of every active entry, several at once, showing how far it got,
// and returns what each achieved. Échap stops the issue of entries; those in flight end first.
// The user sees what one entry after the other would show: the progress counts the entries
// finished in list order, the questions come in list order, the failures are shown in one
// report at the end in list order. Before each entry, the root must still be the folder the
// search walked: once it is not, the paths of the list would lead into another folder, and the
// command stops there.
CommandOutcome ForEachActiveEntry(core::MainView& view, Command command,
                                  const search::FoundList& found, const core::StopSignal& stop,
                                  std::size_t in_flight, const platform::TreeScope& scope,
                                  const Operation& operation) {
  CommandOutcome outcome;
  outcome.started = true;
  if (found.Count() == 0)
    return outcome;
  // Said before anything is changed, never passed over.
  if (const std::string client = scope.ClientThatCannotBeChecked(); !client.empty())
    view.ShowError(core::texts::FoldersCannotBeChecked(client));
  CommandDialogue dialogue(view);
  {
    ButtonOffDuringLoop off(view, command);
    const std::size_t active = found.ActiveCount();
    core::ProgressPace pace(std::chrono::milliseconds(100));
    bool root_moved = false;  // the command stopped for a folder that is not the one walked
    bool withdrawn = false;   // an entry whose question came after Échap
    // Once a folder of the search is found not to be the one walked, no entry starts: the
    // folders beside it may have been moved with it.
    const auto still_walked_tree = [&scope]() -> platform::FileError {
      if (const platform::FileError moved = scope.RootStillInPlace(); moved)
        return moved;
      return scope.watch().FirstRefused() ? platform::FileErrc::kFolderMoved
                                          : platform::FileError();
    };
    EntryPipeline pipeline(operation, still_walked_tree, in_flight,
                           dialogue.SystemDialogsAllowed());
    // The entries taken back, and those finished behind a front entry still at work: on a slow
    // share the front may wait on the server while many after it are already done.
    const auto show_progress = [&] {
      view.SetProgressText(core::texts::CommandProgress(
          std::min(outcome.Handled() + pipeline.FinishedBehindFront(), active), active));
      view.LetCommandShowProgress();
    };
    ActiveEntries entries(found);
    bool issuing = true;
    // No entry starts from now on, and no question of the entries in flight is asked.
    const auto stop_issuing = [&] {
      issuing = false;
      pipeline.WithdrawQuestions();
    };
    // Said once, when the command stops for a folder that is not the one walked; the entries
    // left count as one operation that did not go through.
    const auto report_stop = [&](const platform::FileError& reason) {
      if (root_moved)
        return;
      root_moved = true;
      outcome.Add(EntryOutcome::kFailed);
      const std::optional<std::string> folder = scope.watch().FirstRefused();
      dialogue.ReportFileError(
          reason == platform::FileErrc::kFolderMoved && folder
              ? core::texts::StoppedFolderMoved(*folder,
                                                std::string(core::texts::kNotTheWalkedFolder))
              : core::texts::StoppedFolderMoved(found.SearchRoot(), core::FileErrorReason(reason)));
      stop_issuing();
    };
    for (;;) {
      while (issuing && entries.Left() && pipeline.HasRoom()) {
        if (!stop.Raised() && pace.Due())
          show_progress();
        if (stop.Raised()) {
          stop_issuing();
          break;
        }
        const std::string path = entries.Path();
        const EntryPipeline::Place place = PlaceOf(command, path, found.WalkedFolders().get());
        if (pipeline.PlaceBusy(place))
          break;  // after the entry before it in that folder
        pipeline.Issue(path, place);
        entries.Advance();
      }
      if (pipeline.Empty() && (!issuing || !entries.Left()))
        break;
      switch (pipeline.WaitForFront(std::chrono::milliseconds(50))) {
        case EntryPipeline::Front::kAsking: {
          const bool yes = dialogue.ConfirmOverwrite(pipeline.FrontQuestion());
          if (dialogue.StopAsked()) {
            // As Échap anywhere else: the question asked is withdrawn with the others, so its
            // entry writes nothing, and no entry more starts.
            stop_issuing();
            break;
          }
          pipeline.AnswerFront(yes);
          break;
        }
        case EntryPipeline::Front::kFinished: {
          EntryReport report = pipeline.TakeFront();
          if (report.withdrawn) {
            withdrawn = true;  // nothing was written for it: not handled
            break;
          }
          if (report.refused) {
            // Said once; the entries after it whose check went through before the move did
            // their work, and count.
            report_stop(report.refused);
            break;
          }
          for (const std::string& failure : report.failures)
            dialogue.ReportFileError(failure);
          const EntryOutcome told = !report.failures.empty() ? EntryOutcome::kFailed
                                    : report.declined        ? EntryOutcome::kKept
                                                             : EntryOutcome::kDone;
          outcome.Add(Graver(report.returned, told));
          if (scope.watch().FirstRefused())
            report_stop(platform::FileErrc::kFolderMoved);
          break;
        }
        case EntryPipeline::Front::kRunning:
          break;
      }
      if (pace.Due())
        show_progress();
      if (issuing && stop.Raised())
        stop_issuing();
    }
    outcome.stopped = root_moved || withdrawn || entries.Left();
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

// A listed file that is not under its name may wait under a name of the program's own, where a
// cut-off run set it aside: it takes its name back first, so that Delete removes it.
void SettleIfAside(const std::string& path, const platform::TreeScope& scope) {
  if (!platform::EndsWithPathDelimiter(path) && !platform::EntryExists(path))
    RemoveLeftoversOf(path, scope);
}

// The count panel's text after a command: how many entries it did, said to be a part only when
// the command stopped before its last entry.
std::string CountText(const CommandOutcome& outcome, std::string (*count)(std::size_t),
                      std::string_view stopped) {
  const std::string done = count(outcome.done);
  return outcome.stopped ? core::texts::StoppedCount(stopped, done) : done;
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

CommandOutcome CopyFilesExecute(core::MainView& view, const search::FoundList& found,
                                const core::StopSignal& stop, std::size_t in_flight) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const std::string name = platform::ExtractFileName(source);
  const CommandScope scope(found);
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kCopy, found, stop, in_flight, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           return OfCopy(ShellCopyFile(dialogue, source, path + name, scope.get()));
                         });
  view.SetCountText(CountText(outcome, core::texts::FilesCopied, core::texts::kCopyStopped));
  return outcome;
}

CommandOutcome DeleteFilesExecute(core::MainView& view, const search::FoundList& found,
                                  const core::StopSignal& stop, std::size_t in_flight) {
  const CommandScope scope(found);
  // Only entries listed as folders are removed as folder trees.
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kDelete, found, stop, in_flight, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           SettleIfAside(path, scope.get());
                           const bool gone = ShellDeletePath(dialogue, path, scope.get(),
                                                             platform::EndsWithPathDelimiter(path)
                                                                 ? platform::Removal::kAnything
                                                                 : platform::Removal::kFileOnly);
                           return gone ? EntryOutcome::kDone : EntryOutcome::kFailed;
                         });
  view.SetCountText(CountText(outcome, core::texts::FilesDeleted, core::texts::kDeleteStopped));
  return outcome;
}

CommandOutcome ReplaceFilesExecute(core::MainView& view, const search::FoundList& found,
                                   const core::StopSignal& stop, std::size_t in_flight) {
  const std::string source = view.SourceFile();
  if (!SourceFileChosen(view, source))
    return {};
  const CommandScope scope(found);
  // Replace says what it did only to the user: its failures and its « Non » are its outcome.
  const CommandOutcome outcome =
      ForEachActiveEntry(view, Command::kReplace, found, stop, in_flight, scope.get(),
                         [&](core::FileOpsDialogue& dialogue, const std::string& path) {
                           ReplaceWithSource(dialogue, source, path, scope.get());
                           return EntryOutcome::kDone;
                         });
  view.SetCountText(CountText(outcome, core::texts::FilesReplaced, core::texts::kReplaceStopped));
  return outcome;
}

}  // namespace oxl::fileops
