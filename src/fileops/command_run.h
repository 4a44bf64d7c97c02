// The loop of one Copy, Delete or Replace over the active entries of the found list, several
// entries in flight (entry_pipeline.h), while the user sees what one entry after the other would
// show: the progress counts the entries finished in list order, the questions come in list
// order, the failures are shown in one report at the end in list order. Échap stops the issue of
// entries; those in flight end first. Before each entry, the root must still be the folder the
// search walked: once it is not, the paths of the list would lead into another folder, and the
// command stops there.
//
// Each turn of the loop takes three steps: issue what may start, answer the front entry (ask
// its question or take its report), show the progress when it is due.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/main_view.h"
#include "core/progress_pace.h"
#include "core/stop_signal.h"
#include "fileops/command_dialogue.h"
#include "fileops/command_outcome.h"
#include "fileops/entry_pipeline.h"
#include "platform/fileops/tree_scope.h"
#include "search/found_list.h"

namespace oxl::fileops {

class CommandRun {
 public:
  // `operation` is run on the path of every active entry of `found`, at most `in_flight` at
  // once, beneath `scope`; `command`'s button is off while it runs.
  CommandRun(core::MainView& view, core::Command command, const search::FoundList& found,
             const core::StopSignal& stop, std::size_t in_flight, const platform::TreeScope& scope,
             EntryPipeline::Operation operation);
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  // Runs the loop to its end, shows the report of the failures, and returns what each entry
  // achieved. Once only.
  CommandOutcome Run();

 private:
  // The steps of one turn.
  void IssueWhatMayStart();
  void AnswerFront();
  void AskFrontQuestion();
  void TakeFinished();
  void ShowProgress();
  // No entry starts from now on, and no question of the entries in flight is asked.
  void StopIssuing();
  // Said once, when the command stops for a folder that is not the one walked.
  void ReportStop(const platform::FileError& reason);
  // Asked on the worker before each entry: whether the search's folders are still those walked.
  platform::FileError StillWalkedTree() const;
  bool EntriesLeft() const { return next_ < found_.Count(); }
  void SkipInactive();

  core::MainView& view_;
  const core::Command command_;
  const search::FoundList& found_;
  const core::StopSignal& stop_;
  const std::size_t in_flight_;
  const platform::TreeScope& scope_;
  EntryPipeline::Operation operation_;

  CommandDialogue dialogue_;
  core::ProgressPace pace_;
  std::optional<EntryPipeline> pipeline_;  // while the loop runs
  CommandOutcome outcome_;
  std::size_t active_ = 0;   // the active entries of the list
  std::size_t next_ = 0;     // the next entry to issue, in list order
  bool issuing_ = true;      // entries may still start
  bool root_moved_ = false;  // the command stopped for a folder that is not the one walked
  bool withdrawn_ = false;   // an entry whose question came after Échap
};

}  // namespace oxl::fileops
