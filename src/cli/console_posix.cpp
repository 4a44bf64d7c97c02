// Linux: the streams take UTF-8 bytes as they are, terminal or not.
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "cli/console.h"

namespace oxl::cli {

void Write(Stream stream, std::string_view text) {
  const int descriptor = stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;  // the reader went away: nobody is left to tell
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool InputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> ReadTerminalLine() {
  std::string line;
  if (!std::getline(std::cin, line))
    return std::nullopt;
  return line;
}

}  // namespace oxl::cli
