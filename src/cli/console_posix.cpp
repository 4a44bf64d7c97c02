// Linux: the streams take UTF-8 bytes as they are, terminal or not.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "cli/console.h"
#include "core/error_reason.h"
#include "platform/fileops/file_error.h"

namespace oxl::cli {

namespace {

// Writes all of `text`; the errno of the failure that stopped it, or 0.
int WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return errno;
    if (written == 0)
      return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

void Write(Stream stream, std::string_view text) {
  // A failure here has nobody left to tell.
  (void)WriteAll(stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO, text);
}

Written WriteOutput(std::string_view text, std::string& reason) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == 0)
    return Written::kAll;
  if (error == EPIPE)
    return Written::kReaderGone;
  reason = core::FileErrorReason(platform::ErrnoError(error));
  return Written::kFailed;
}

void EndForClosedOutput() {
  // Only reached where the signal was ignored when the program started.
  ::signal(SIGPIPE, SIG_DFL);
  ::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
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

bool SlashQuestionAsksForHelp() {
  return false;  // "/?" may be a path here
}

}  // namespace oxl::cli
