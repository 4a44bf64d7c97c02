// File operations on UTF-8 path text: the building blocks of the copy and delete primitives and
// of the Replace command. Nothing here asks or reports anything: each operation returns an error
// code that the caller turns into a French message with FileErrorReason.
//
// Every platform implements this header in file_ops_<platform>.cpp (the Linux copy in
// file_copy_posix.cpp). The removal of whole trees has a header of its own on each platform
// (permanent_removal_<platform>.h): on Windows the shell removes, and that removal takes over
// only where the shell cannot.
//
// The operations that change something take the TreeScope they act in: on Linux the path is
// resolved beneath its root, and refused with FileErrc::kOutsideTree when it would lead out of
// the tree.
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

// True when an entry of any kind exists at `path`, the path's last part not
// followed: a dangling link exists.
bool EntryExists(const std::string& path);

// True when `path` itself is a folder, not a link to one.
bool IsFolderEntry(const std::string& path);

// True when `path` is a file, or a link that leads to an existing file: what
// can be copied as a source. A dangling link is not.
bool SourceFileExists(const std::string& path);

// Opens the source file `path` for reading and closes it again: empty when a copy could read it
// now, otherwise why not. A link is copied as a link, without reading where it leads, and a
// device or a pipe is left to the copy itself: both pass.
FileError SourceFileReadable(const std::string& path);

// True when both paths name the same file, however they are spelt: the same
// entry (another letter case where the file system ignores it, a hard link), or, following
// links, the same file at the end. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// True when both paths name the same entry itself, links not followed: the
// same name under another spelling where the file system ignores letter case, or two hard
// links of one file.
bool SameEntry(const std::string& a, const std::string& b);

// The names that the folder holding `path` lists, each exactly as the listing gives it (never "."
// or ".."). Where the file system ignores letter case and makes up an identity for each spelling
// of a name (SMB clients), only the listing tells which spelling is the entry's own.
FileError ListNamesBeside(const std::string& path, std::vector<std::string>& names,
                          const TreeScope& scope = TreeScope::Anywhere());

// True when the folder holding `path` lists its name, in any letter case. The listing is asked,
// not the entry's status: where a client carries out a rename over a file as a removal then a
// rename, the status it keeps of the removed name can outlive the name. False also when the
// folder cannot be read.
bool NameListed(const std::string& path, const TreeScope& scope = TreeScope::Anywhere());

// Gives the entry `from` the path `to`, in one step. With `replace`, an
// existing file or link at `to` is replaced by it atomically; without, an existing `to` makes it
// fail and is left alone.
FileError RenameEntry(const std::string& from, const std::string& to, bool replace,
                      const TreeScope& scope = TreeScope::Anywhere());

// Removes one file or link (never a folder): used for leftovers.
FileError RemoveFile(const std::string& path, const TreeScope& scope = TreeScope::Anywhere());

// Creates every missing folder of the chain `folder`, outermost first.
FileError CreateFolderChain(const std::string& folder,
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
FileError CopyIntoPlace(const std::string& source, const std::string& dest,
                        const CopyRequest& request, const TreeScope& scope = TreeScope::Anywhere());

// True when `error` says that the name an entry was to take is already taken.
bool NameTaken(const FileError& error);

// True when `error` says that the entry asked for does not exist.
bool NameMissing(const FileError& error);

// What a removal may remove (the shell's delete on Windows, permanent_removal_posix.h on Linux).
enum class Removal {
  kAnything,  // a file, a link, or a folder with everything it holds
  kFileOnly,  // a file or a link; a folder found there is left alone (FileErrc::kNowAFolder)
};

}  // namespace oxl::platform
