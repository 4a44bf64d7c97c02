// Each plan follows the decisions of its command's primitive (ShellCopyFile, ShellDeletePath,
// ReplaceWithSource) step by step, with the same questions to the file system, and stops where
// the primitive would stop without changing anything (a failure it would report, a « Non »).
#include "fileops/dry_run.h"

#include "fileops/entry_spelling.h"
#include "fileops/folder_at_hand.h"
#include "platform/fileops/file_ops.h"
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

// Whether the source's name `target` is the listed entry itself, as the command judges it: the
// same text, the same identity, or, where the client makes up an identity for each spelling,
// another spelling that the folder's listing does not hold of its own.
bool SameEntryAs(const std::string& listed, const std::string& target) {
  if (target == listed || platform::SameEntry(target, listed))
    return true;
  FolderAtHand folder(platform::TreeScope::Anywhere(), listed);
  const platform::EntryStatus listed_status = folder.folder().Stat(folder.folder().name());
  const std::string target_name = platform::ExtractFileName(target);
  const platform::EntryStatus target_status = folder.folder().Stat(target_name);
  return !folder.error() &&
         SameEntrySpelling(folder, NamedEntry{folder.folder().name(), listed_status},
                           NamedEntry{target_name, target_status});
}

// A deletion that follows the answer about an existing file.
Change DeleteAfter(Change overwrite) {
  return overwrite == Change::kAskToOverwrite ? Change::kAskToDelete : Change::kDelete;
}

}  // namespace

std::vector<PlannedChange> PlanCopy(const std::string& source, const std::string& folder,
                                    ExistingFiles existing) {
  const std::string dest = folder + platform::ExtractFileName(source);
  // The copy refuses its own source and a folder in the way; it fails on a vanished source.
  if (!platform::SourceFileExists(source) || platform::SameFile(source, dest) ||
      SpellingTwinsIn(dest, platform::ExtractFileName(dest))) {
    return {};
  }
  if (!ListedExists(dest))
    return {{Change::kWrite, dest}};
  if (platform::IsFolderEntry(dest))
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

std::vector<PlannedChange> PlanReplace(const std::string& source, const std::string& entry,
                                       ExistingFiles existing) {
  if (!platform::SourceFileExists(source) || platform::SameFile(source, entry))
    return {};  // it already is the source
  const bool folder_entry = platform::EndsWithPathDelimiter(entry);
  const std::string listed = platform::ExcludeTrailingPathDelimiter(entry);
  const std::string target = platform::ExtractFilePath(entry) + platform::ExtractFileName(source);
  if (!folder_entry && (platform::IsFolderEntry(listed) ||
                        SpellingTwinsIn(listed, platform::ExtractFileName(listed)) ||
                        SpellingTwinsIn(listed, platform::ExtractFileName(source)))) {
    return {};  // reported and left alone
  }
  const bool same_entry = !folder_entry && SameEntryAs(listed, target);
  if (same_entry) {
    // The copy takes the entry's place in one step, without a question.
    return {{ListedExists(listed) ? Change::kOverwrite : Change::kWrite, listed}};
  }
  const bool target_taken = platform::EntryExists(target);
  if (target_taken && platform::SameFile(source, target))
    return {{Change::kDelete, listed}};  // the source already lives there under its name
  const Change onto_target = target_taken ? OverwriteOf(existing) : Change::kWrite;
  if (onto_target == Change::kKeep)
    return {{Change::kKeep, target}};  // the whole entry stays as it is
  if (folder_entry) {
    // The folder goes first, then the copy goes inside the new, empty folder of its name.
    return {{DeleteAfter(onto_target), entry}, {onto_target, target}};
  }
  return {{onto_target, target}, {DeleteAfter(onto_target), listed}};
}

}  // namespace oxl::fileops
