// Names for copies still being written, so that no listed or existing file is touched until the
// copy is complete.
#pragma once

#include <string>
#include <string_view>

namespace oxl::fileops {

// A path in `folder` (ending with the delimiter) for a temporary copy of `name`: hidden on Linux,
// recognisable, and different at each call. It does not exist at the time of the call; the
// creation itself must still refuse an existing entry.
std::string TemporaryPathIn(const std::string& folder, const std::string& name);

// True when `name` (a name, not a path) has the form TemporaryPathIn gives.
bool IsTemporaryName(std::string_view name);

}  // namespace oxl::fileops
