// Where the program runs from, and the folder it prefers as search root.
#pragma once

#include <string>

namespace oxl::platform {

// Full path of the program's own executable file, as UTF-8 text.
std::string ProgramFile();

// The search root used at start when it exists as a folder: the drive "r:\" on Windows; the
// user's home folder on Linux, which has no drive letters and whose programs live in /usr/bin.
std::string PreferredSearchRoot();

}  // namespace oxl::platform
