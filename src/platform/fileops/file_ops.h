// File operations on UTF-8 path text: the building blocks of the copy and delete primitives and
// of the Replace command. Nothing here asks or reports anything: each operation returns an error
// code that the caller turns into a French message with FileErrorReason.
//
// Every platform implements this header in file_ops_<platform>.cpp (the Linux copy in
// file_copy_posix.cpp). The removal of whole trees has a header of its own
// (permanent_removal.h), and so has the choice between the system's own copy and the program's
// (system_copy.h).
//
// The operations that change something take the TreeScope they act in, and refuse with
// FileErrc::kOutsideTree a path that would lead out of the tree: Linux resolves it beneath the
// root and acts through the folder it resolved; Windows checks it beneath the root, then acts on
// it by its path, in two steps (tree_scope_win32.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_error.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::platform {

// Empty when the operation worked; otherwise why it failed (platform/file_error.h).
using FileError = std::error_code;

// The questions asked of a path (whether it exists, is a folder, can be a copy's source, is the
// same file as another) are those of its status: entry_status.h.

// Opens the source file `path` for reading and closes it again: empty when a copy could read it
// now, otherwise why not. A link is copied as a link, without reading where it leads, and a
// device or a pipe is left to the copy itself: both pass.
[[nodiscard]] FileError SourceFileReadable(const std::string& path);

// The names that the folder holding `path` lists, each exactly as the listing gives it (never "."
// or ".."). Where the file system ignores letter case and makes up an identity for each spelling
// of a name (SMB clients), only the listing tells which spelling is the entry's own.
[[nodiscard]] FileError ListNamesBeside(const std::string& path, std::vector<std::string>& names,
                                        const TreeScope& scope = TreeScope::Anywhere());

// True when the folder holding `path` lists its name, in any letter case. The listing is asked,
// not the entry's status: where a client carries out a rename over a file as a removal then a
// rename, the status it keeps of the removed name can outlive the name. False also when the
// folder cannot be read.
bool NameListed(const std::string& path, const TreeScope& scope = TreeScope::Anywhere());

// Gives the entry `from` the path `to`, in one step. With `replace`, an
// existing file or link at `to` is replaced by it atomically; without, an existing `to` makes it
// fail and is left alone.
[[nodiscard]] FileError RenameEntry(const std::string& from, const std::string& to, bool replace,
                                    const TreeScope& scope = TreeScope::Anywhere());

// Removes one file or link (never a folder): used for leftovers.
[[nodiscard]] FileError RemoveFile(const std::string& path,
                                   const TreeScope& scope = TreeScope::Anywhere());

// Creates every missing folder of the chain `folder` (it may end with the delimiter), outermost
// first. Nothing when the whole chain exists afterwards; an empty path is refused.
[[nodiscard]] FileError CreateFolderChain(const std::string& folder,
                                          const TreeScope& scope = TreeScope::Anywhere());

struct CopyRequest {
  // An existing file or link at the destination is replaced, atomically; otherwise it makes the
  // copy fail with the "exists" error and is left alone.
  bool replace_existing = false;
  // Linux: the copy takes the owner, group (where the program may set them) and permission bits
  // of this entry of the destination's folder, the file it takes the place of; empty: the usual
  // rules for a new file.
  std::string like;
  // The status of `like`, where the caller asked it already: it is not asked again.
  std::optional<EntryStatus> like_status;
  // Where the copy waits while it is written, when the file system cannot hold an unnamed file
  // (Linux) or always (Windows): a free name in the destination's folder.
  std::string temporary;
  // The copy is written straight under the destination's name, which must be free, and removed
  // from there when it fails: for a name of the program's own that says the copy is unfinished.
  bool in_place = false;
};

// Puts a complete copy of `source` at `dest`: for a regular file its bytes
// and permission bits, on disk before it takes the name; for a link, a link that leads where the
// source leads (a relative target made absolute). The destination's name appears only once the
// copy is complete, and a failure leaves neither the destination changed nor a partial file.
[[nodiscard]] FileError CopyIntoPlace(const std::string& source, const std::string& dest,
                                      const CopyRequest& request,
                                      const TreeScope& scope = TreeScope::Anywhere());

// True when `error` says that the name an entry was to take is already taken.
bool NameTaken(const FileError& error);

// True when `error` says that the entry asked for does not exist.
bool NameMissing(const FileError& error);

// What a removal may remove (permanent_removal.h).
enum class Removal {
  kAnything,  // a file, a link, or a folder with everything it holds
  kFileOnly,  // a file or a link; a folder found there is left alone (FileErrc::kNowAFolder)
};

}  // namespace oxl::platform
