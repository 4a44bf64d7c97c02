#include "fileops/into_place.h"

#include "core/texts.h"

namespace oxl::fileops {

namespace {

using platform::FileError;

// A copy that failed goes at once; where it cannot, the report names it.
void DiscardCopy(FolderAtHand& folder, const std::string& copy, PlacedCopy& placed) {
  folder.Changed();
  if (folder.folder().Stat(copy).Exists() && folder.folder().RemoveFile(copy))
    placed.copy_left_at = copy;
}

// The old file under its own name of the program's, the copy under the free name, then the old
// file goes.
PlacedCopy SetAsideThenPlace(FolderAtHand& folder, const std::string& source,
                             const platform::EntryStatus& source_status, const std::string& name,
                             platform::CopyRequest request) {
  const platform::EntryFolder& at = folder.folder();
  // Every step below changes the folder through `at` alone.
  const platform::ChangesInARow row(at);
  PlacedCopy placed;
  // One step's names: a copy found beside the old file of its step is known to be whole.
  const StepNames step = folder.StepNamesFor(name);
  const std::string& copy = step.copy;
  request.replace_existing = false;
  request.in_place = true;
  request.temporary = copy;
  placed.error = at.CopyInto(source, source_status, copy, request);
  if (placed.error) {
    // A name found taken was never this copy's.
    if (!platform::NameTaken(placed.error))
      DiscardCopy(folder, copy, placed);
    return placed;
  }
  const std::string& old_file = step.old_file;
  const FileError aside = at.Rename(name, old_file, false);
  folder.Changed();
  if (aside && !platform::NameMissing(aside)) {
    placed.error = aside;
    DiscardCopy(folder, copy, placed);
    return placed;
  }
  if (const FileError taken = at.Rename(copy, name, false); taken) {
    placed.error = taken;
    if (!aside) {
      if (const FileError not_back = at.Rename(old_file, name, false); not_back)
        placed.old_file_at = old_file;
    }
    DiscardCopy(folder, copy, placed);
    return placed;
  }
  // Where the old file cannot go now, the next run in this folder removes it.
  if (!aside)
    (void)at.RemoveFile(old_file);
  return placed;
}

}  // namespace

PlacedCopy PutCopyInPlace(FolderAtHand& folder, const std::string& source,
                          const platform::EntryStatus& source_status, const std::string& name,
                          platform::CopyRequest request) {
  if (request.replace_existing && !folder.folder().OnKnownLocalFileSystem())
    return SetAsideThenPlace(folder, source, source_status, name, std::move(request));
  PlacedCopy placed;
  request.temporary = folder.WaitingNameFor(name);
  placed.error = folder.folder().CopyInto(source, source_status, name, request);
  // A copy that was to replace a file may be the only one left where the client's rename over a
  // file went half-way (platform/fileops/file_ops.h): the copy removes it itself where it may.
  if (placed.error && !request.replace_existing)
    DiscardCopy(folder, request.temporary, placed);
  folder.Changed();
  return placed;
}

std::string WhereDataWaits(const PlacedCopy& placed, const std::string& folder) {
  std::string note;
  if (!placed.old_file_at.empty())
    note += core::texts::OldFileWaits(folder + placed.old_file_at);
  if (!placed.copy_left_at.empty())
    note += core::texts::CopyLeftAt(folder + placed.copy_left_at);
  return note;
}

}  // namespace oxl::fileops
