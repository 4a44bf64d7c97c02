// The two primitives through which the program changes the file system: delete a path, copy a
// file. Like the shell's own file operations they speak to the user themselves, through the
// view: the overwrite question and the French report of every failure. The batch commands only
// learn what the operation did with the entry: its EntryOutcome (command_outcome.h).
//
// Both are written once, for every platform; each platform's part is in the platform layer.
// ShellDeletePath hands the path to platform/fileops/permanent_removal.h and reports what stays.
// ShellCopyFile makes sure the destination folder exists and refuses to copy a file onto itself,
// then SystemCopyFile below takes the route platform/fileops/system_copy.h gives:
//   Linux:   the view asks and reports; the program's copy beside then rename does the work.
//   Windows: SHFileOperationW with one path, double-NUL terminated: FO_DELETE with
//            FOF_NOCONFIRMATION only, FO_COPY with FOF_SILENT only. The shell asks its own
//            overwrite question and shows its own error boxes; a view without a window (the
//            command line) gets no box, answers the question itself and hears of every failure.
//            What the shell cannot take (a path beyond its MAX_PATH buffers, a folder holding
//            one or holding a link) goes through the file API, with the view's question and
//            reports as on Linux.
#pragma once

#include <string>

#include "core/file_ops_dialogue.h"
#include "fileops/command_outcome.h"
#include "fileops/folder_at_hand.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// Deletes `path` permanently, without a question: a file, a link itself
// (never what it leads to) or, unless `what` says kFileOnly, a folder with everything in it (a
// folder entry may end with the delimiter). Each failure is reported through the view. kDone
// when `path` is gone, kFailed otherwise.
EntryOutcome ShellDeletePath(core::FileOpsDialogue& view, const std::string& path,
                             const platform::TreeScope& scope = platform::TreeScope::Anywhere(),
                             platform::Removal what = platform::Removal::kAnything);

// The message for an entry that a deletion could not remove.
std::string RemovalFailureText(const std::string& path, platform::FileError error);

// Copies the file `source` to `dest`, the full path of the new file, creating the missing
// folders of its chain first. A source that is a link (a shortcut) is copied as itself. An
// existing destination is replaced only when the user says yes, before anything is written.
// kDone: the destination now holds the source. kKept: the destination existed and the user chose
// to keep it; nothing was written. kFailed (reported): the copy failed, or the destination is the
// source itself; the destination is as it was, nothing half-written.
EntryOutcome ShellCopyFile(core::FileOpsDialogue& view, const std::string& source,
                           const std::string& dest,
                           const platform::TreeScope& scope = platform::TreeScope::Anywhere());

// The system's part of ShellCopyFile: called with the folder of `dest` resolved (its chain
// created) as `folder`, `dest` known not to be `source` itself, and the status of `source` and of
// `dest`'s name in `folder` already asked. Asks before replacing an existing destination and
// returns kKept on "no"; returns kDone only when `dest` holds a complete copy; on kFailed
// leaves no partial file at `dest` and an existing `dest` untouched.
EntryOutcome SystemCopyFile(core::FileOpsDialogue& view, const std::string& source,
                            const platform::EntryStatus& source_status, FolderAtHand& folder,
                            const std::string& dest, const platform::EntryStatus& dest_status);

// The copy through the file API that SystemCopyFile makes where the system's own copy is not
// used: it waits under a free name beside `name` in `folder` and takes its name only once
// complete, so that a failure leaves an existing entry as it was and no part of the copy. An
// existing entry is replaced only with `replace_existing` (the user's yes): one that appeared
// meanwhile is kept. `note`, when given, receives where a failure left data under the program's
// own names (into_place.h), for the report.
[[nodiscard]] platform::FileError CopyBesideThenRename(
    const std::string& source, const platform::EntryStatus& source_status, FolderAtHand& folder,
    const std::string& name, bool replace_existing, std::string* note = nullptr);

}  // namespace oxl::fileops
