// One entry of "Remplacer": the source file takes the place of a listed file without ever
// putting a file at risk. The source is copied beside the entry first; only a complete copy
// takes the entry's place.
#pragma once

#include <string>

#include "core/file_ops_dialogue.h"
#include "fileops/command_outcome.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// Puts `source` in place of the listed `entry`, under the source's own name:
// - an entry that is the source itself (any spelling, a hard link, a link to it) is left alone;
// - the source goes under a temporary name into the entry's folder; if that copy fails, nothing
//   else happens and no temporary file is left;
// - with the same name, or a name the file system takes for the entry itself (another letter
//   case where it ignores case), the copy is renamed over the entry in one step, without a
//   question, and bears the source's spelling; with another name, an existing file of the
//   source's name is replaced only when the user says yes (otherwise the entry too stays as it
//   is), and the entry is deleted once the copy bears its name, unless it now leads to the copy;
// - the copy keeps the owner, group and permission bits of the file it replaces (Linux);
// - a file entry that a folder has replaced since the search is reported and left alone; an
//   entry listed as a folder (ending with the delimiter) is deleted with its content and the
//   copy goes inside the new, empty folder;
// - a failure names the entry, never the temporary name.
// kDone when the entry now holds the source (or already did), kKept on a « Non », kFailed when
// a failure was reported.
EntryOutcome ReplaceWithSource(core::FileOpsDialogue& view, const std::string& source,
                               const std::string& entry,
                               const platform::TreeScope& scope = platform::TreeScope::Anywhere());

}  // namespace oxl::fileops
