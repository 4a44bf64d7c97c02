// Names for copies still being written, so that no listed or existing file is touched until the
// copy is complete.
#pragma once

#include <string>
#include <string_view>

#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// A path in `folder` (ending with the delimiter) for a temporary copy of `name`: hidden on Linux,
// recognisable, and different at each call. It does not exist at the time of the call; the
// creation itself must still refuse an existing entry.
std::string TemporaryPathIn(const std::string& folder, const std::string& name);

// True when `name` (a name, not a path) has the form TemporaryPathIn gives.
bool IsTemporaryName(std::string_view name);

// True when `name` has exactly the form TemporaryPathIn gives for a copy of `file_name`.
bool IsTemporaryNameOf(std::string_view name, std::string_view file_name);

// Removes from the folder of `dest` the copies of `dest`'s name that an earlier run could not
// finish (killed or cut off mid-copy, on a file system without unnamed files): the files and
// links named exactly as TemporaryPathIn names them for that name, nothing else, never a folder.
void RemoveLeftoversOf(const std::string& dest, const platform::TreeScope& scope);

}  // namespace oxl::fileops
