// French reasons for the common Windows error codes, worded by the program itself so that
// messages read the same on every machine, whatever language its Windows speaks.
#pragma once

#include <string_view>

namespace oxl::platform {

// ERROR_DIRECTORY_NOT_SUPPORTED, which older headers do not name: an operation on files only was
// given a folder.
inline constexpr unsigned long kErrorIsAFolder = 336;

// The reason for `error` (a GetLastError() value), or empty when the program has no text of its
// own for it.
std::string_view FrenchWin32ErrorText(unsigned long error);

}  // namespace oxl::platform
