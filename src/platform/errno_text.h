// French reasons for the common C error numbers, worded by the program itself so that messages
// read the same on every machine, whatever language its system speaks.
#pragma once

#include <string_view>

namespace oxl::platform {

// The reason for `error` (an errno value), or empty when the program has no text of its own.
std::string_view FrenchErrnoText(int error);

}  // namespace oxl::platform
