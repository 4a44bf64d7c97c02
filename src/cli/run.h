// The command line's whole run: read the arguments, search, then run at most one command.
#pragma once

#include <string>
#include <vector>

namespace oxl::cli {

// Exit statuses.
inline constexpr int kAllDone = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kUsageOrPrecondition = 2;

// Runs the program on the arguments after its name (UTF-8) and returns its exit status.
int Run(const std::vector<std::string>& arguments);

}  // namespace oxl::cli
