// Permanent removal through the file API, for what the shell cannot be handed (paths beyond its
// length limit, trees that hold links) and for what it left behind: a file, a link itself (never
// what it leads to), or a folder with everything it holds, one folder level after another without
// recursion, so that neither the depth of a tree nor the length of its paths has a limit.
// RemovePermanently (permanent_removal.h) chooses it; it checks nothing beneath the root itself.
#pragma once

#include <string>

#include "platform/fileops/permanent_removal.h"

namespace oxl::platform {

// Removes `path` (UTF-8; a folder may end with the delimiter) permanently. A junction or folder
// link met inside is removed as the link itself, never entered. Read-only files and folders are
// removed all the same, as the shell's delete without questions removes them. Every entry that
// cannot be removed is passed to `failed` and the removal goes on with the rest; a folder left
// because something inside it stayed is not reported again. True when `path` no longer exists.
bool RemoveThroughFileApi(const std::string& path, const RemovalFailure& failed);

}  // namespace oxl::platform
