/*
 * Locates the executable through /proc/self/exe, and the home folder through HOME or else the user
 * database; both give empty text on failure.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include <vector>

#include "platform/text/path.h"
#include "platform/text/program_location.h"

namespace oxl::platform {

std::string ProgramFile() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0)
      return std::string();
    // readlink cuts without an error: 4096 bytes in a 4096-byte buffer may be incomplete, so the
    // loop retries with 8192.
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string PreferredSearchRoot() {
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable != nullptr && *variable != '\0') {
    home = variable;
  } else if (const passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir) {
    home = user->pw_dir;
  }
  // Empty stays empty, since adding the delimiter would turn it into "/", the root folder.
  return home.empty() ? home : IncludeTrailingPathDelimiter(home);
}

}  // namespace oxl::platform
