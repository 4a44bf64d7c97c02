#include "platform/fileops/file_system.h"

namespace oxl::platform {

// Linux answers the status of any entry it lists, whoever holds it open.
bool HeldFileListed(const std::string&) {
  return false;
}

}  // namespace oxl::platform
