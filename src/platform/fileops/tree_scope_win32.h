// How the Windows file operations keep to a TreeScope: they act on paths as given, once the path
// has been checked beneath the scope's root.
#pragma once

#include <string>

#include "platform/fileops/file_error.h"
#include "platform/fileops/tree_scope.h"

namespace oxl::platform {

// Empty when `path` lies beneath the scope's root: its text begins with the root's, no part of it
// is "." or "..", and each folder on the way from the root to its last part is a plain folder or
// a link (a reparse point) that leads inside the root's tree, judged by file identity: the root
// is met on the way up from where the link leads. kOutsideTree otherwise. The last part itself is
// not followed: a link there is acted on as itself. Always empty for TreeScope::Anywhere().
std::error_code CheckBeneath(const TreeScope& scope, const std::string& path);

}  // namespace oxl::platform
