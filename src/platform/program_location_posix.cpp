/*
 * Finds the executable through the kernel's /proc/self/exe link and offers no preferred search
 * root.
 */
#include <unistd.h>

#include <vector>

#include "platform/program_location.h"

namespace oxl::platform {

std::string ProgramFile() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0)
      return std::string();
    // A full buffer may hold a cut path, so only a shorter result is accepted.
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string PreferredSearchRoot() {
  return std::string();
}

}  // namespace oxl::platform
