// Each plan follows the decisions of its command's primitive (ShellCopyFile, ShellDeletePath,
// ReplaceWithSource) step by step, with the same questions to the file system, and stops where
// the primitive would stop without changing anything (a failure it would report, a « Non »).
#include "fileops/dry_run.h"

#include "fileops/folder_at_hand.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/system_copy.h"
#include "platform/text/path.h"
#include "search/standing_names.h"

namespace oxl::fileops {

namespace {

// An existing file that the command would overwrite, and what its answer decides.
Change OverwriteOf(ExistingFiles existing) {
  switch (existing) {
    case ExistingFiles::kOverwrite:
      return Change::kOverwrite;
    case ExistingFiles::kKeep:
      return Change::kKeep;
    case ExistingFiles::kAsk:
      break;
  }
  return Change::kAskToOverwrite;
}

// The commands' own first questions of a folder: where its client may mix up two spellings of a
// name, the command reports the entry and changes nothing there.
bool SpellingTwinsIn(const std::string& entry, const std::string& name) {
  FolderAtHand folder(platform::TreeScope::Anywhere(), entry);
  return !folder.error() && folder.HoldsSpellingTwins(name);
}

// A listed file exists for the command also where it waits under a name of the program's own:
// the command gives it its name back first.
bool ListedExists(const std::string& listed) {
  return platform::EntryExists(listed) || search::ListedFileExists(listed);
}

}  // namespace

std::vector<PlannedChange> PlanCopy(const std::string& source, const std::string& folder,
                                    ExistingFiles existing) {
  const std::string dest = folder + platform::ExtractFileName(source);
  // The copy refuses its own source and a folder in the way; it fails on a vanished source.
  const platform::EntryStatus source_status = platform::StatEntry(source);
  const platform::EntryStatus dest_status = platform::StatEntry(dest);
  if (!source_status.IsSourceFile() || platform::SameFile(source_status, dest_status) ||
      SpellingTwinsIn(dest, platform::ExtractFileName(dest))) {
    return {};
  }
  if (!ListedExists(dest))
    return {{Change::kWrite, dest}};
  if (platform::CopyCannotReplace(dest_status))
    return {};
  return {{OverwriteOf(existing), dest}};
}

std::vector<PlannedChange> PlanDelete(const std::string& entry) {
  const std::string listed = platform::ExcludeTrailingPathDelimiter(entry);
  const bool folder_entry = platform::EndsWithPathDelimiter(entry);
  // Nothing left to delete, or a listed file that a folder has replaced: never removed.
  if (!(folder_entry ? platform::EntryExists(listed) : ListedExists(listed)) ||
      (!folder_entry && platform::IsFolderEntry(listed)))
    return {};
  return {{Change::kDelete, entry}};
}

}  // namespace oxl::fileops
