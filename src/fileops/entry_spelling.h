// Whether two names of one folder lead to one entry. Where the file system ignores letter case,
// two spellings of a name lead to the same file; identity numbers usually tell so, but the SMB
// clients of Linux desktops (smbnetfs, gvfs) and some servers make up an identity for each
// spelling. The folder's own listing then decides: a name that the folder does not list exactly
// but that opens is another spelling of an entry it lists.
#pragma once

#include <string>

#include "fileops/folder_at_hand.h"
#include "platform/fileops/entry_status.h"

namespace oxl::fileops {

// A name of the folder at hand with the status asked of it.
struct NamedEntry {
  const std::string& name;
  const platform::EntryStatus& status;
};

// True when `other`, a name of the folder of the existing entry `entry`, leads to that same
// entry: the same name, the same identity, or a name the folder does not list exactly that
// exists and reads as `entry`'s name once both are upper-cased, while the folder lists `entry`'s
// name.
bool SameEntrySpelling(FolderAtHand& folder, const NamedEntry& entry, const NamedEntry& other);

}  // namespace oxl::fileops
