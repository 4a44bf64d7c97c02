// Whether two names of one folder lead to one entry. Where the file system ignores letter case,
// two spellings of a name lead to the same file; identity numbers usually tell so, but the SMB
// clients of Linux desktops (smbnetfs, gvfs) and some servers make up an identity for each
// spelling. The folder's own listing then decides: a name that the folder does not list exactly
// but that opens is another spelling of an entry it lists.
#pragma once

#include <string>

#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// True when `other`, a path in the folder of the existing entry `entry`, leads to that same
// entry: the same text, the same identity, or a name the folder does not list exactly that opens
// and reads as `entry`'s name once both are upper-cased, while the folder lists `entry`'s name.
bool SameEntrySpelling(const std::string& entry, const std::string& other,
                       const platform::TreeScope& scope);

// True only when `a` and `b`, paths in one folder, are known to be two entries: the folder lists
// both names exactly, they differ, and identity does not say they are one. A name missing from
// the listing, or a folder that cannot be read, leaves it unknown: false.
bool KnownDistinctEntries(const std::string& a, const std::string& b,
                          const platform::TreeScope& scope);

}  // namespace oxl::fileops
