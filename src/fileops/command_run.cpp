#include "fileops/command_run.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/error_reason.h"
#include "core/texts.h"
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

}  // namespace

CommandRun::CommandRun(core::MainView& view, Command command, const search::FoundList& found,
                       const core::StopSignal& stop, std::size_t in_flight,
                       const platform::TreeScope& scope, EntryPipeline::Operation operation)
    : view_(view),
      command_(command),
      found_(found),
      stop_(stop),
      in_flight_(in_flight),
      scope_(scope),
      operation_(std::move(operation)),
      dialogue_(view),
      pace_(std::chrono::milliseconds(100)) {}

CommandOutcome CommandRun::Run() {
  outcome_.started = true;
  if (found_.Count() == 0)
    return outcome_;
  // Said before anything is changed, never passed over.
  if (const std::string client = scope_.ClientThatCannotBeChecked(); !client.empty())
    view_.ShowError(core::texts::FoldersCannotBeChecked(client));
  {
    const ButtonOffDuringLoop off(view_, command_);
    active_ = found_.ActiveCount();
    SkipInactive();
    pipeline_.emplace(
        std::move(operation_), [this] { return StillWalkedTree(); }, in_flight_,
        dialogue_.SystemDialogsAllowed());
    for (;;) {
      IssueWhatMayStart();
      if (pipeline_->Empty() && (!issuing_ || !EntriesLeft()))
        break;
      AnswerFront();
      if (pace_.Due())
        ShowProgress();
      if (issuing_ && stop_.Raised())
        StopIssuing();
    }
    pipeline_.reset();
    outcome_.stopped = root_moved_ || withdrawn_ || EntriesLeft();
    view_.SetProgressText(std::string());
  }
  dialogue_.ShowReport(outcome_);
  return outcome_;
}

// Entries start in list order while there is room, until Échap; an entry whose place is busy
// waits for the entry before it in that folder, and the entries after it wait with it.
void CommandRun::IssueWhatMayStart() {
  while (issuing_ && EntriesLeft() && pipeline_->HasRoom()) {
    if (!stop_.Raised() && pace_.Due())
      ShowProgress();
    if (stop_.Raised()) {
      StopIssuing();
      return;
    }
    // The path copied out of the list: a view into the list's text would not outlive a
    // refill, should anything the command shows let a search run.
    const std::string path(found_.Path(next_));
    const EntryPipeline::Place place = PlaceOf(command_, path, found_.WalkedFolders().get());
    if (pipeline_->PlaceBusy(place))
      return;
    pipeline_->Issue(path, place);
    ++next_;
    SkipInactive();
  }
}

// Only the front entry speaks to the user: its question, then its report.
void CommandRun::AnswerFront() {
  switch (pipeline_->WaitForFront(std::chrono::milliseconds(50))) {
    case EntryPipeline::Front::kAsking:
      AskFrontQuestion();
      break;
    case EntryPipeline::Front::kFinished:
      TakeFinished();
      break;
    case EntryPipeline::Front::kRunning:
      break;
  }
}

void CommandRun::AskFrontQuestion() {
  const bool yes = dialogue_.ConfirmOverwrite(pipeline_->FrontQuestion());
  if (dialogue_.StopAsked()) {
    // As Échap anywhere else: the question asked is withdrawn with the others, so its entry
    // writes nothing, and no entry more starts.
    StopIssuing();
    return;
  }
  pipeline_->AnswerFront(yes);
}

void CommandRun::TakeFinished() {
  const EntryReport report = pipeline_->TakeFront();
  if (report.withdrawn) {
    withdrawn_ = true;  // nothing was written for it: not handled
    return;
  }
  if (report.refused) {
    // Said once; the entries after it whose check went through before the move did their
    // work, and count.
    ReportStop(report.refused);
    return;
  }
  for (const std::string& failure : report.failures)
    dialogue_.ReportFileError(failure);
  outcome_.Add(report.Outcome());
  if (scope_.watch().FirstRefused())
    ReportStop(platform::FileErrc::kFolderMoved);
}

// The entries taken back, and those finished behind a front entry still at work: on a slow
// share the front may wait on the server while many after it are already done.
void CommandRun::ShowProgress() {
  view_.SetProgressText(core::texts::CommandProgress(
      std::min(outcome_.Handled() + pipeline_->FinishedBehindFront(), active_), active_));
  view_.LetCommandShowProgress();
}

void CommandRun::StopIssuing() {
  issuing_ = false;
  pipeline_->WithdrawQuestions();
}

// The entries left count as one operation that did not go through.
void CommandRun::ReportStop(const platform::FileError& reason) {
  if (root_moved_)
    return;
  root_moved_ = true;
  outcome_.Add(EntryOutcome::kFailed);
  const std::optional<std::string> folder = scope_.watch().FirstRefused();
  dialogue_.ReportFileError(
      reason == platform::FileErrc::kFolderMoved && folder
          ? core::texts::StoppedFolderMoved(*folder, std::string(core::texts::kNotTheWalkedFolder))
          : core::texts::StoppedFolderMoved(found_.SearchRoot(), core::FileErrorReason(reason)));
  StopIssuing();
}

// Once a folder of the search is found not to be the one walked, no entry starts: the folders
// beside it may have been moved with it.
platform::FileError CommandRun::StillWalkedTree() const {
  if (const platform::FileError moved = scope_.RootStillInPlace(); moved)
    return moved;
  return scope_.watch().FirstRefused() ? platform::FileErrc::kFolderMoved : platform::FileError();
}

void CommandRun::SkipInactive() {
  while (next_ < found_.Count() && !found_.Active(next_))
    ++next_;
}

}  // namespace oxl::fileops
