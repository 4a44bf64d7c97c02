// Linux: the streams take UTF-8 bytes as they are, terminal or not.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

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

// The first interruption's signal; 0 before it. The handler may run on any of the program's
// threads, at any moment: it only sets this, puts the signals back to their defaults and writes
// one byte to the pipe below, all safe there.
std::atomic<int> first_interruption{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Wakes a read of the terminal that waits for a line: the byte stays there for a read that has
// not begun waiting yet.
int wake_pipe[2] = {-1, -1};

void OnInterruption(int signal_number) {
  const int saved_errno = errno;
  int none = 0;
  first_interruption.compare_exchange_strong(none, signal_number);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(SIGINT, &plain, nullptr);
  ::sigaction(SIGTERM, &plain, nullptr);
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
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
  // Byte by byte, so that nothing typed ahead for the next question is taken for this one.
  std::string line;
  for (;;) {
    if (InterruptionStatus() != 0)
      return std::nullopt;
    struct pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    if (::poll(waits, wake_pipe[0] >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR)
        continue;
      return std::nullopt;
    }
    if (waits[1].revents != 0)
      continue;  // the interruption is seen above
    char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (got <= 0)
      return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (byte == '\n')
      return line;
    line.push_back(byte);
  }
}

void CatchInterruptions() {
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    wake_pipe[0] = wake_pipe[1] = -1;  // a read of the terminal then sees it at its next byte
  struct sigaction catching {};
  catching.sa_handler = OnInterruption;
  sigemptyset(&catching.sa_mask);
  // The file operations in flight go on as if nothing had come.
  catching.sa_flags = SA_RESTART;
  for (const int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction before {};
    if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      ::sigaction(signal_number, &catching, nullptr);
  }
}

int InterruptionStatus() {
  const int signal_number = first_interruption.load();
  return signal_number == 0 ? 0 : 128 + signal_number;
}

bool SlashQuestionAsksForHelp() {
  return false;  // "/?" may be a path here
}

}  // namespace oxl::cli
