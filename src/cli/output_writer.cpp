/*
 * Gathers results in one buffer and hands it to WriteOutput once it holds 65536 bytes or its
 * oldest text is 100 ms old. No timer runs: the age is checked only when Path, Line or FlushIfDue
 * is called, so a long walk has to keep calling FlushIfDue. After a failed write, later text is
 * dropped.
 */
#include "cli/output_writer.h"

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/path_quoting.h"

namespace oxl::cli {

namespace {

// A reader waits at most this long for a path the walk has found.
constexpr auto kLongestWait = std::chrono::milliseconds(100);
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

void OutputWriter::Path(std::string_view path, std::string_view prefix) {
  if (failed_)
    return;
  // Only the first text sets the clock, so later additions cannot put off the flush.
  if (buffer_.empty())
    oldest_ = std::chrono::steady_clock::now();
  buffer_ += prefix;
  if (null_terminated_ || !NeedsEscaping(path)) {
    buffer_ += path;
  } else {
    if (!warned_of_escapes_) {
      warned_of_escapes_ = true;
      Write(Stream::kError, texts::kEscapedPaths);
    }
    AppendEscaped(path, buffer_);
  }
  buffer_ += null_terminated_ ? '\0' : '\n';
  FlushIfDue();
}

void OutputWriter::Line(std::string_view text) {
  if (failed_)
    return;
  if (buffer_.empty())
    oldest_ = std::chrono::steady_clock::now();
  buffer_.append(text).push_back('\n');
  FlushIfDue();
}

void OutputWriter::FlushIfDue() {
  if (buffer_.size() >= kBufferSize ||
      (!buffer_.empty() && std::chrono::steady_clock::now() - oldest_ >= kLongestWait)) {
    Flush();
  }
}

void OutputWriter::Flush() {
  if (buffer_.empty() || failed_)
    return;
  std::string reason;
  const Written written = WriteOutput(buffer_, reason);
  // Emptied whatever the outcome, so text that failed is not tried again.
  buffer_.clear();
  if (written == Written::kReaderGone)
    EndForClosedOutput();
  if (written == Written::kFailed) {
    failed_ = true;
    Write(Stream::kError, texts::OutputFailed(reason));
  }
}

}  // namespace oxl::cli
