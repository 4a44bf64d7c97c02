// Standard output as the command line writes its results: buffered, since a search may find a
// great many, yet never holding a result back for long, so that a reader sees each path soon
// after the walk has found it. A reader that goes away ends the program quietly; any other
// failure to write is told once, and nothing more is written.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace oxl::cli {

class OutputWriter {
 public:
  // `null_terminated`: each path ends with a NUL and is written byte for byte; otherwise with
  // a newline, written escaped where it needs to be (path_quoting.h).
  explicit OutputWriter(bool null_terminated) : null_terminated_(null_terminated) {}
  ~OutputWriter() { Flush(); }
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;

  // One path after `prefix`, then its end.
  void Path(std::string_view path, std::string_view prefix = {});
  // A line of the program's own text, with a newline.
  void Line(std::string_view text);
  // Writes what waits when it has waited long enough, or is large enough.
  void FlushIfDue();
  void Flush();

  // True once a write has failed; the failure was told on standard error.
  bool Failed() const { return failed_; }

 private:
  const bool null_terminated_;
  std::string buffer_;
  std::chrono::steady_clock::time_point oldest_;  // when the oldest text waiting was added
  bool warned_of_escapes_ = false;
  bool failed_ = false;
};

}  // namespace oxl::cli
