// Each plan follows the decisions of its command's primitive (ShellCopyFile, ShellDeletePath,
// ReplaceWithSource) step by step, with the same questions to the file system, and stops where
// the primitive would stop without changing anything (a failure it would report, a « Non »).
#include "fileops/dry_run.h"

#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"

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

// A deletion that follows the answer about an existing file.
Change DeleteAfter(Change overwrite) {
  return overwrite == Change::kAskToOverwrite ? Change::kAskToDelete : Change::kDelete;
}

}  // namespace

std::vector<PlannedChange> PlanCopy(const std::string& source, const std::string& folder,
                                    ExistingFiles existing) {
  const std::string dest = folder + platform::ExtractFileName(source);
  // The copy refuses its own source and a folder in the way; it fails on a vanished source.
  if (!platform::SourceFileExists(source) || platform::SameFile(source, dest))
    return {};
  if (!platform::EntryExists(dest))
    return {{Change::kWrite, dest}};
  if (platform::IsFolderEntry(dest))
    return {};
  return {{OverwriteOf(existing), dest}};
}

std::vector<PlannedChange> PlanDelete(const std::string& entry) {
  const std::string listed = platform::ExcludeTrailingPathDelimiter(entry);
  const bool folder_entry = platform::EndsWithPathDelimiter(entry);
  // Nothing left to delete, or a listed file that a folder has replaced: never removed.
  if (!platform::EntryExists(listed) || (!folder_entry && platform::IsFolderEntry(listed)))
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
  if (!folder_entry && platform::IsFolderEntry(listed))
    return {};  // reported and left alone
  const bool same_entry =
      !folder_entry && (target == listed || platform::SameEntry(target, listed));
  if (same_entry) {
    // The copy takes the entry's place in one step, without a question.
    return {{platform::EntryExists(listed) ? Change::kOverwrite : Change::kWrite, listed}};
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
