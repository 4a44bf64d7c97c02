// Questions to the file system and folder creation, on UTF-8 path text.
#pragma once

#include <string>

namespace oxl::platform {

// True when the path names a folder, following links.
bool DirectoryExists(const std::string& path);

// True when the path names an entry that is not a folder: a file, or a link that does not lead
// to a folder (a dangling link included). Timestamps play no part.
bool FileExists(const std::string& path);

// Creates every missing folder of the chain, outermost first. True when the whole chain exists
// afterwards; an empty path is refused.
bool ForceDirectories(const std::string& path);

}  // namespace oxl::platform
