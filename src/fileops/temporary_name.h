// Names for copies still being written, so that no listed or existing file is touched until the
// copy is complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fileops/tree_scope.h"

namespace oxl::fileops {

// A name for a temporary copy of `name` in a folder that lists `taken`: hidden on Linux,
// recognisable, different at each call (on any thread) and none of `taken`. The creation itself
// must still refuse an existing entry.
std::string TemporaryNameFor(const std::string& name, const std::vector<std::string>& taken);

// True when `name` (a name, not a path) has the form TemporaryNameFor gives.
bool IsTemporaryName(std::string_view name);

// True when `name` has exactly the form TemporaryNameFor gives for a copy of `file_name`.
bool IsTemporaryNameOf(std::string_view name, std::string_view file_name);

// Removes from the folder of `dest` the copies of `dest`'s name that an earlier run could not
// finish (killed or cut off mid-copy, on a file system without unnamed files): the files and
// links named exactly as TemporaryNameFor names them for that name, nothing else, never a folder.
void RemoveLeftoversOf(const std::string& dest, const platform::TreeScope& scope);

}  // namespace oxl::fileops
