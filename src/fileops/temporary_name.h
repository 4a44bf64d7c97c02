// The names of the program's own files while a copy is put in place (core/own_names.h), as the
// commands choose them and put right what an earlier run left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/own_names.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// A name of this run of the kind `kind` for a file of the name `name`, in a folder that lists
// `taken`: hidden on Linux, recognisable, different at each call (on any thread) and none of
// `taken`. The creation itself must still refuse an existing entry.
std::string OwnNameFor(const std::string& name, core::OwnNameKind kind,
                       const std::vector<std::string>& taken);

// The copy's and the old file's names of one step of this run for `name`, with one nonce, none
// of `taken`.
struct StepNames {
  std::string copy;
  std::string old_file;
};
StepNames StepNamesFor(const std::string& name, const std::vector<std::string>& taken);

// True when `name` (a name, not a path) is one of the program's own.
inline bool IsTemporaryName(std::string_view name) {
  return core::IsOwnName(name);
}

// True when `name` is one of the program's own names for a file of the name `file_name`.
inline bool IsTemporaryNameOf(std::string_view name, std::string_view file_name) {
  return core::IsOwnNameOf(name, file_name);
}

// What the next run does with a file of its own that a run left under `own` beside the name it
// belongs to, that run having ended. `name_held` tells whether the folder lists that name;
// `old_beside` whether the old file set aside in the same step as `own` lies beside it: the copy
// is set aside only once it is complete, so a copy with its old file beside it is whole, and the
// name it was to take may meanwhile hold nothing, or a part of it.
enum class Settlement {
  kLeave,      // the run may still be working, or nothing is known of it: left as it is
  kRemove,     // an unfinished copy, or a file the name no longer needs
  kRestore,    // the old file or a whole copy, the name free: it takes the name back
  kTakesName,  // a whole copy whose step was cut off: it takes the name, whatever is there
};
Settlement SettlementOf(std::string_view own, bool name_held, bool old_beside);

// The old file's name of the step of the copy `copy` (a name of the kind kUnfinished).
std::string OldFileOfStep(std::string_view copy);

// Puts right, in the folder of `dest`, what ended runs left for `dest`'s name
// (FolderAtHand::SettleLeftoversOf).
void RemoveLeftoversOf(const std::string& dest, const platform::TreeScope& scope);

}  // namespace oxl::fileops
