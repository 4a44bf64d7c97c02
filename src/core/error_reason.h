// The French reason of a failed file operation, ready to follow "... : ", whatever the
// category of its error code: the program's own words first, so that messages read the same on
// every machine, then the system's French text where it has one, then the number.
#pragma once

#include <string>
#include <system_error>

namespace oxl::core {

std::string FileErrorReason(const std::error_code& error);

}  // namespace oxl::core
