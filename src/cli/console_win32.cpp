// Windows: a console shows UTF-16 text written with WriteConsoleW, whatever its code page; a
// file or a pipe gets the UTF-8 bytes, so that names outside the ANSI code page stay whole, with
// no byte order mark and each line ended by CR LF, as Windows' own tools (type, findstr, more,
// Notepad) expect. A path ended by NUL (--null) gets no CR: only line ends change.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <system_error>

#include "cli/console.h"
#include "core/error_reason.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::cli {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// `text` with each line feed that ends a line preceded by a carriage return.
std::string WithCrLf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
      lines.push_back('\r');
    lines.push_back(text[i]);
  }
  return lines;
}

// The exit status of the first interruption; 0 before it. The system runs the handler on a
// thread of its own.
std::atomic<int> first_interruption{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const int status = event == CTRL_C_EVENT ? 130 : 143;
  int none = 0;
  if (!first_interruption.compare_exchange_strong(none, status))
    return FALSE;  // the second: the system's own handling ends the program at once
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    // The system ends the program as soon as this returns: it waits here instead, while the
    // work stops, until the program ends or the system's own delay runs out.
    ::Sleep(INFINITE);
  }
  return TRUE;
}

// Writes all of `text` to `handle`; the system's error number of the failure that stopped it,
// or 0.
DWORD WriteAll(HANDLE handle, std::string_view text) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return 0;  // a program started without the stream: nothing can be lost there
  if (IsConsole(handle)) {
    const std::wstring wide = platform::Wide(text);
    std::wstring_view wide_text = wide;
    while (!wide_text.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide_text.size(), 16384));
      if (!::WriteConsoleW(handle, wide_text.data(), chunk, &written, nullptr))
        return ::GetLastError();
      if (written == 0)
        return ERROR_WRITE_FAULT;
      wide_text.remove_prefix(written);
    }
    return 0;
  }
  const std::string lines = WithCrLf(text);
  text = lines;
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
    if (!::WriteFile(handle, text.data(), chunk, &written, nullptr))
      return ::GetLastError();
    if (written == 0)
      return ERROR_WRITE_FAULT;
    text.remove_prefix(written);
  }
  return 0;
}

}  // namespace

void Write(Stream stream, std::string_view text) {
  // A failure here has nobody left to tell.
  (void)WriteAll(::GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
                 text);
}

Written WriteOutput(std::string_view text, std::string& reason) {
  const DWORD error = WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), text);
  if (error == 0)
    return Written::kAll;
  if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE)
    return Written::kReaderGone;
  reason = core::FileErrorReason(std::error_code(static_cast<int>(error), std::system_category()));
  return Written::kFailed;
}

void EndForClosedOutput() {
  ::ExitProcess(1);
}

bool InputIsTerminal() {
  return IsConsole(::GetStdHandle(STD_INPUT_HANDLE));
}

std::optional<std::string> ReadTerminalLine() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  std::wstring line;
  for (;;) {
    wchar_t unit = 0;
    DWORD read = 0;
    // Ctrl+C ends the wait with nothing read; the system runs the handler on a thread of its
    // own, which may not have noted it yet.
    const bool got = ::ReadConsoleW(input, &unit, 1, &read, nullptr) && read > 0;
    const bool aborted = !got && ::GetLastError() == ERROR_OPERATION_ABORTED;
    for (int wait = 0; aborted && InterruptionStatus() == 0 && wait < 50; ++wait)
      ::Sleep(10);
    if (InterruptionStatus() != 0)
      return std::nullopt;
    if (!got)
      return line.empty() ? std::nullopt : std::optional<std::string>(platform::Utf8(line));
    if (unit == L'\n')
      break;
    if (unit != L'\r')
      line.push_back(unit);
  }
  return platform::Utf8(line);
}

bool SlashQuestionAsksForHelp() {
  return true;
}

void CatchInterruptions() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int InterruptionStatus() {
  return first_interruption.load();
}

}  // namespace oxl::cli
