// The system's own French text for one of its error numbers, when this machine has one.
#pragma once

#include <string>
#include <system_error>

namespace oxl::platform {

// Empty when the system has no French text for `error` (its language is another, or the code is
// not the system's).
std::string SystemFrenchMessage(const std::error_code& error);

}  // namespace oxl::platform
