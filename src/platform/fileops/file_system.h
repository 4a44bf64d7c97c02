// Questions to the file system on UTF-8 path text, links followed, each one status query
// (entry_status.h) for every platform (file_system.cpp). Folders are created by
// CreateFolderChain (file_ops.h), within the tree's scope.
#pragma once

#include <string>

namespace oxl::platform {

// True when the path names a folder, following links.
bool DirectoryExists(const std::string& path);

// True when the path names an entry that is not a folder: a file, or a link that does not lead
// to a folder (a dangling link included). Timestamps play no part.
bool FileExists(const std::string& path);

// True when `path` is no folder and refuses its status only because it is held open without
// sharing, though its folder lists it (Windows: a page file, a locked database). Linux has no
// such file. Each platform's own (file_system_<platform>.cpp).
bool HeldFileListed(const std::string& path);

}  // namespace oxl::platform
