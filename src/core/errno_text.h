// French reasons for the common C error numbers, worded by the program itself so that messages
// read the same on every machine, whatever language its system speaks.
#pragma once

#include <string_view>

namespace oxl::core {

// The reason for `error` (an errno value), or empty when the program has no text of its own.
std::string_view FrenchErrnoText(int error);

// The reason for an errno value that only some platforms have (quotas), or empty.
std::string_view FrenchPlatformErrnoText(int error);

// The same for one of the platform's own error numbers (std::system_category): errno values on
// Linux, GetLastError() values on Windows (win32_error_text.cpp).
std::string_view FrenchSystemErrorText(int error);

}  // namespace oxl::core
