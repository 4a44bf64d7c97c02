// File operations on UTF-8 path text: the building blocks of the copy and delete primitives and
// of the Replace command. Nothing here asks or reports anything: each operation returns an error
// code that the caller turns into a French message with FileErrorReason.
//
// Every platform implements this header in file_ops_<platform>.cpp. The functions marked
// "portable commands" are used by code shared by all platforms and must work everywhere; the
// ones marked "Linux primitives" serve the Linux copy and delete, the Windows primitives going
// through the shell instead.
#pragma once

#include <functional>
#include <string>

namespace oxl::platform {

// 0 when the operation worked; otherwise the system's error number (errno on Linux,
// GetLastError() on Windows) or one of the program's own codes below, which are negative.
using FileError = int;
inline constexpr FileError kFileOk = 0;
// The source is neither a regular file nor a link (a device, a pipe, a socket...).
inline constexpr FileError kNotARegularFile = -1;
// The root of the file system is never deleted.
inline constexpr FileError kRootNotRemovable = -2;

// Portable commands. The reason of a failure, in French, ready to follow "... : ".
std::string FileErrorReason(FileError error);
// The French reason for one of the system's error numbers (each platform has its own).
std::string SystemErrorReason(FileError error);

// Portable commands. True when an entry of any kind exists at `path`, the path's last part not
// followed: a dangling link exists.
bool EntryExists(const std::string& path);

// Portable commands. True when `path` itself is a folder, not a link to one.
bool IsFolderEntry(const std::string& path);

// Portable commands. True when both paths name the same file, however they are spelt: the same
// entry (a hard link is the same file), or, following links, the same file at the end. False
// when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Portable commands. Gives the entry `from` the path `to`, in one step. With `replace`, an
// existing file or link at `to` is replaced by it atomically; without, an existing `to` makes it
// fail and is left alone.
FileError RenameEntry(const std::string& from, const std::string& to, bool replace);

// Portable commands. Removes one file or link (never a folder): used for leftovers.
FileError RemoveFile(const std::string& path);

// Linux primitives. Creates the new entry `dest`, which must not exist yet (its absence is
// checked by the creation itself, so the error is EEXIST when it does): for a regular file its
// bytes and permission bits, written to disk before returning; for a link, a link with the same
// target. On failure nothing is left at `dest`.
FileError CopyToNewEntry(const std::string& source, const std::string& dest);

// Linux primitives. Removes `path` permanently: a file or a link itself (never what it points
// to), or a folder with everything it holds, however deep and whatever the length of the paths.
// A folder of the user's own whose permission bits forbid the removal is opened up first, as a
// forced delete would. Every entry that cannot be removed is passed to `failed` and the removal
// goes on with the rest. True when `path` no longer exists at the end.
using RemovalFailure = std::function<void(const std::string& path, FileError error)>;
bool RemovePermanently(const std::string& path, const RemovalFailure& failed);

}  // namespace oxl::platform
