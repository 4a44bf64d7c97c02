#include "cli/run.h"

#include <exception>
#include <optional>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/console_view.h"
#include "cli/output_writer.h"
#include "cli/skipped_entries.h"
#include "core/error_reason.h"
#include "fileops/batch_commands.h"
#include "fileops/dry_run.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "search/search_command.h"
#include "ui/form_icones.h"

namespace oxl::cli {

namespace {

using core::Command;

// One bulk command as the window has it: its button, its handler, and what makes it available.
struct BulkCommand {
  Command command;
  void (ui::TFormIcones::*execute)();
  std::string_view caption;
  std::string_view needs;
};

BulkCommand BulkCommandOf(Action action) {
  switch (action) {
    case Action::kCopy:
      return {Command::kCopy, &ui::TFormIcones::CopyFilesExecute, core::texts::kCopyCaption,
              texts::kCopyNeeds};
    case Action::kDelete:
      return {Command::kDelete, &ui::TFormIcones::DeleteFilesExecute, core::texts::kDeleteCaption,
              texts::kFileCommandNeeds};
    default:
      return {Command::kReplace, &ui::TFormIcones::ReplaceFilesExecute,
              core::texts::kReplaceCaption, texts::kFileCommandNeeds};
  }
}

// The count of a run stopped before its command began: the entries its search met, or none
// done by the command.
std::string CountStoppedEarly(const Invocation& invocation, std::size_t met) {
  if (invocation.action != Action::kSearch)
    return fileops::DoneCount(BulkCommandOf(invocation.action).command, 0);
  return search::IsFileFilter(invocation.filter) ? core::texts::FilesFound(met)
                                                 : core::texts::FoldersFound(met);
}

// A root that is no folder to walk: the exit status, after saying why.
std::optional<int> RootRefused(const std::string& root) {
  if (platform::DirectoryExists(root))
    return std::nullopt;
  Write(Stream::kError, platform::EntryExists(platform::ExcludeTrailingPathDelimiter(root))
                            ? texts::RootNotAFolder(root)
                            : texts::RootMissing(root));
  return kUsageOrPrecondition;
}

// A source file that a copy could not read, told before the walk, so that a long walk does not
// end on a message naming neither the file nor the problem. An empty SOURCE is the window's own
// case of no file chosen: the command says so itself.
std::optional<int> SourceRefused(const std::string& source) {
  if (source.empty())
    return std::nullopt;
  if (!platform::SourceFileExists(source)) {
    if (platform::DirectoryExists(source))
      Write(Stream::kError, texts::SourceIsAFolder(source));
    else if (platform::EntryExists(source))
      Write(Stream::kError, texts::SourceLeadsNowhere(source));
    else
      Write(Stream::kError, texts::SourceMissing(source));
    return kUsageOrPrecondition;
  }
  if (const platform::FileError unreadable = platform::SourceFileReadable(source); unreadable) {
    Write(Stream::kError, texts::SourceUnreadable(source, core::FileErrorReason(unreadable)));
    return kUsageOrPrecondition;
  }
  return std::nullopt;
}

std::string_view Tag(fileops::Change change) {
  switch (change) {
    case fileops::Change::kWrite:
      return texts::kWouldWrite;
    case fileops::Change::kOverwrite:
      return texts::kWouldOverwrite;
    case fileops::Change::kAskToOverwrite:
      return texts::kWouldAskToOverwrite;
    case fileops::Change::kKeep:
      return texts::kWouldKeep;
    case fileops::Change::kDelete:
      return texts::kWouldDelete;
    case fileops::Change::kAskToDelete:
      break;
  }
  return texts::kWouldAskToDelete;
}

fileops::ExistingFiles ExistingFilesOf(Overwrite overwrite) {
  switch (overwrite) {
    case Overwrite::kYes:
      return fileops::ExistingFiles::kOverwrite;
    case Overwrite::kNo:
      return fileops::ExistingFiles::kKeep;
    case Overwrite::kAsk:
      break;
  }
  return fileops::ExistingFiles::kAsk;
}

// Each file the command would write, overwrite or delete, and each existing file it would
// keep, one a line after its tag, entry after entry.
int DryRun(ui::TFormIcones& form, ConsoleView& view, const BulkCommand& command,
           Overwrite overwrite, OutputWriter& output) {
  // The command's own checks of its source file run on a window with nothing found, where they
  // are all it does.
  ui::TFormIcones nothing_found(view);
  view.BeginHandler();
  (nothing_found.*command.execute)();
  if (view.ErrorShown())
    return kUsageOrPrecondition;
  const search::FoundList& found = form.FoundList();
  const std::string source = view.SourceFile();
  const fileops::ExistingFiles existing = ExistingFilesOf(overwrite);
  for (std::size_t i = 0; i < found.Count(); ++i) {
    if (InterruptionStatus() != 0) {
      output.Flush();
      Write(Stream::kError, texts::kDryRunInterrupted);
      return InterruptionStatus();
    }
    if (!found.Active(i))
      continue;
    const std::string entry(found.Path(i));
    const std::vector<fileops::PlannedChange> changes =
        command.command == Command::kCopy     ? fileops::PlanCopy(source, entry, existing)
        : command.command == Command::kDelete ? fileops::PlanDelete(entry)
                                              : fileops::PlanReplace(source, entry, existing);
    for (const fileops::PlannedChange& change : changes)
      output.Path(change.path, Tag(change.change));
  }
  output.Flush();
  return output.Failed() ? kSomeFailed : kAllDone;
}

int Graver(int a, int b) {
  return a > b ? a : b;
}

int RunInvocation(const Invocation& invocation) {
  if (const std::optional<int> refused = RootRefused(invocation.root))
    return *refused;
  if (const std::optional<int> refused = SourceRefused(invocation.source))
    return *refused;
  OutputWriter output(invocation.null_terminated);
  ConsoleView view(invocation.overwrite, output);
  ui::TFormIcones form(view);
  view.StopWith([&form] { form.EscapePressed(); });
  view.AnswerFolderPicker(invocation.root);
  form.ListView1ColumnClick();
  view.TypeFilter(invocation.filter);
  if (!invocation.source.empty()) {
    view.AnswerFileDialog(invocation.source);
    form.SelectFileExecute();
  }

  const bool is_search = invocation.action == Action::kSearch;
  if (is_search && !invocation.count_only)
    view.WriteEntriesFound();
  view.BeginHandler();
  form.SearchExecute();
  output.Flush();
  // A search that stopped midway leaves nothing a command may act on.
  if (view.SearchFailed())
    return kSomeFailed;
  if (view.ErrorShown())
    return kUsageOrPrecondition;
  // The count text is written only by a walk that went through the whole tree.
  const bool walk_completed = !view.CountText().empty();
  if (InterruptionStatus() != 0 && (!walk_completed || !is_search)) {
    // Stopped during the walk, or before the command: no command starts. A search's entries
    // written so far stand; a count would not be the tree's, so --count writes none.
    Write(Stream::kError, texts::Interrupted(CountStoppedEarly(invocation, view.EntriesFound())));
    return InterruptionStatus();
  }
  if (view.RootUnreadable()) {
    Write(Stream::kError, texts::RootUnreadable(invocation.root));
    return kUsageOrPrecondition;
  }
  if (output.Failed())
    return kSomeFailed;  // the search stopped there, and said so
  // As find does: the rest of the tree was searched, but not all of it.
  const int walk_status = view.UnreadableFolders() > 0 ? kSomeFailed : kAllDone;
  if (is_search) {
    if (invocation.count_only)
      output.Line(std::to_string(form.FoundList().Count()));  // the number alone, as grep -c
    else
      Write(Stream::kError, view.CountText() + "\n");
    output.Flush();
    return Graver(walk_status, output.Failed() ? kSomeFailed : kAllDone);
  }

  if (!SwitchOffSkipped(form, view, invocation.skips))
    return kUsageOrPrecondition;
  const BulkCommand command = BulkCommandOf(invocation.action);
  // A search that found nothing leaves the button greyed; the command then has nothing to do,
  // which is no error: it checks its source and counts none.
  if (!view.CommandEnabled(command.command) && form.FoundList().Count() > 0) {
    Write(Stream::kError, texts::Unavailable(command.caption, command.needs));
    return kUsageOrPrecondition;
  }
  if (invocation.dry_run)
    return Graver(walk_status, DryRun(form, view, command, invocation.overwrite, output));

  view.BeginHandler();
  (form.*command.execute)();
  const fileops::CommandOutcome& outcome = form.LastCommandOutcome();
  if (!outcome.started)
    return kUsageOrPrecondition;  // the command checked its source and did nothing
  if (outcome.stopped && InterruptionStatus() != 0) {
    Write(Stream::kError, texts::Interrupted(fileops::DoneCount(command.command, outcome.done)));
    return InterruptionStatus();
  }
  Write(Stream::kError, view.CountText() + "\n");
  return Graver(walk_status, outcome.AllDone() ? kAllDone : kSomeFailed);
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  CatchInterruptions();
  try {
    const std::variant<Invocation, UsageError> parsed =
        ParseArguments(arguments, Setting{InputIsTerminal(), SlashQuestionAsksForHelp()});
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
      Write(Stream::kError, error->message);
      return kUsageOrPrecondition;
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    if (invocation.action == Action::kHelp) {
      Write(Stream::kOutput, texts::kHelp);
      return kAllDone;
    }
    if (invocation.action == Action::kVersion) {
      Write(Stream::kOutput, texts::Version(OXL_VERSION));
      return kAllDone;
    }
    return RunInvocation(invocation);
  } catch (const std::exception& error) {
    // As the window's handlers do: the message of what escaped, then the program ends.
    Write(Stream::kError, texts::Said(error.what()));
  } catch (...) {
    Write(Stream::kError, texts::Said(core::texts::kUnexpectedError));
  }
  return kSomeFailed;
}

}  // namespace oxl::cli
