/*
 * Compares two names of one folder, reading its listing only when text, identity and upper case
 * leave doubt.
 */
#include "fileops/entry_spelling.h"

#include "platform/text/text_case.h"

namespace oxl::fileops {

bool SameEntrySpelling(FolderAtHand& folder, const NamedEntry& entry, const NamedEntry& other) {
  if (entry.name == other.name || platform::SameEntry(entry.status, other.status))
    return true;
  if (platform::AnsiUpperCase(entry.name) != platform::AnsiUpperCase(other.name) ||
      !other.status.Exists()) {
    return false;
  }
  // Where both spellings are listed, they are two entries.
  return folder.ListsExactly(entry.name) && !folder.ListsExactly(other.name);
}

}  // namespace oxl::fileops
