// What Copy, Delete and Replace would change, file by file, without changing anything: each
// decision is taken on the tree as it stands, the way the command itself takes it, so that a
// dry run names exactly the files the real run would write, overwrite or delete, and the
// existing files that it would keep.
#pragma once

#include <string>
#include <vector>

namespace oxl::fileops {

// What the real run does with an existing file it would overwrite.
enum class ExistingFiles { kAsk, kOverwrite, kKeep };

enum class Change {
  kWrite,           // a new file
  kOverwrite,       // an existing file replaced
  kAskToOverwrite,  // an existing file, replaced only if the user says yes
  kKeep,            // an existing file left as it is, and what depended on it
  kDelete,          // a file (or a folder entry with what it holds) deleted
  kAskToDelete,     // deleted only if the user says yes to the question before it
};

struct PlannedChange {
  Change change;
  std::string path;
};

// Copy of `source` into the folder entry `folder` (ending with the delimiter).
std::vector<PlannedChange> PlanCopy(const std::string& source, const std::string& folder,
                                    ExistingFiles existing);
// Delete of the listed `entry`.
std::vector<PlannedChange> PlanDelete(const std::string& entry);
// Replace of the listed `entry` by `source`.
std::vector<PlannedChange> PlanReplace(const std::string& source, const std::string& entry,
                                       ExistingFiles existing);

}  // namespace oxl::fileops
