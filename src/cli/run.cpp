#include "cli/run.h"

#include <exception>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/console_view.h"
#include "platform/text/path.h"
#include "ui/form_icones.h"

namespace oxl::cli {

namespace {

using core::Command;

// Writes the found entries in their order, each followed by `suffix` and `end` (only the active
// ones with `active_only`); buffered, since a search may find a great many.
void WriteEntries(const search::FoundList& found, char end, std::string_view suffix = {},
                  bool active_only = false) {
  std::string buffer;
  for (std::size_t i = 0; i < found.Count(); ++i) {
    if (active_only && !found.Active(i))
      continue;
    buffer += found.Path(i);
    buffer += suffix;
    buffer += end;
    if (buffer.size() >= 1 << 16) {
      Write(Stream::kOutput, buffer);
      buffer.clear();
    }
  }
  Write(Stream::kOutput, buffer);
}

// Switches off, as a double-click would, every entry that a --skip names. False, after saying
// so, when one names no entry of the list.
bool SwitchOffSkipped(ui::TFormIcones& form, ConsoleView& view,
                      const std::vector<std::string>& skips) {
  const search::FoundList& found = form.FoundList();
  for (const std::string& skip : skips) {
    bool listed = false;
    for (std::size_t i = 0; i < found.Count(); ++i) {
      if (found.Path(i) != skip)
        continue;
      listed = true;
      if (found.Active(i)) {  // a path given twice stays off
        view.Select(i);
        form.ListView1DblClick();
      }
    }
    if (!listed) {
      Write(Stream::kError, texts::NotInList(skip));
      return false;
    }
  }
  return true;
}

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

// What the command would act on, one line each: the file each copy would write, or the entry
// each deletion or replacement would take away.
int DryRun(ui::TFormIcones& form, ConsoleView& view, const BulkCommand& command) {
  // The command's own checks of its source file run on a window with nothing found, where they
  // are all it does.
  ui::TFormIcones nothing_found(view);
  view.BeginHandler();
  (nothing_found.*command.execute)();
  if (view.ErrorShown())
    return kUsageOrPrecondition;
  const std::string copied_name = command.command == Command::kCopy
                                      ? platform::ExtractFileName(view.SourceFile())
                                      : std::string();
  WriteEntries(form.FoundList(), '\n', copied_name, true);
  return kAllDone;
}

int RunInvocation(const Invocation& invocation) {
  ConsoleView view(invocation.overwrite);
  ui::TFormIcones form(view);
  view.AnswerFolderPicker(invocation.root);
  form.ListView1ColumnClick();
  view.TypeFilter(invocation.filter);
  if (!invocation.source.empty()) {
    view.AnswerFileDialog(invocation.source);
    form.SelectFileExecute();
  }

  view.BeginHandler();
  form.SearchExecute();
  if (view.ErrorShown())
    return kUsageOrPrecondition;
  if (invocation.action == Action::kSearch) {
    WriteEntries(form.FoundList(), invocation.null_terminated ? '\0' : '\n');
    Write(Stream::kError, view.CountText() + "\n");
    return kAllDone;
  }

  if (!SwitchOffSkipped(form, view, invocation.skips))
    return kUsageOrPrecondition;
  const BulkCommand command = BulkCommandOf(invocation.action);
  if (!view.CommandEnabled(command.command)) {  // the window's button is greyed
    Write(Stream::kError, texts::Unavailable(command.caption, command.needs));
    return kUsageOrPrecondition;
  }
  if (invocation.dry_run)
    return DryRun(form, view, command);

  view.BeginHandler();
  (form.*command.execute)();
  if (view.ErrorShown() && !view.CountWritten())
    return kUsageOrPrecondition;  // the command checked its source and did nothing
  Write(Stream::kError, view.CountText() + "\n");
  return view.AnyOperationFailed() || view.ErrorShown() ? kSomeFailed : kAllDone;
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  try {
    const std::variant<Invocation, UsageError> parsed =
        ParseArguments(arguments, InputIsTerminal());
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
    Write(Stream::kError, std::string(error.what()) + "\n");
  } catch (...) {
    Write(Stream::kError, std::string(core::texts::kUnexpectedError) + "\n");
  }
  return kSomeFailed;
}

}  // namespace oxl::cli
