// Windows: a console shows UTF-16 text written with WriteConsoleW, whatever its code page; a
// file or a pipe gets the UTF-8 bytes, so that names outside the ANSI code page stay whole.
#include <windows.h>

#include <algorithm>

#include "cli/console.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::cli {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace

void Write(Stream stream, std::string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return;
  if (IsConsole(handle)) {
    const std::wstring wide = platform::Wide(text);
    std::wstring_view wide_text = wide;
    while (!wide_text.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide_text.size(), 16384));
      if (!::WriteConsoleW(handle, wide_text.data(), chunk, &written, nullptr) || written == 0)
        return;
      wide_text.remove_prefix(written);
    }
    return;
  }
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 20));
    if (!::WriteFile(handle, text.data(), chunk, &written, nullptr) || written == 0)
      return;  // the reader went away: nobody is left to tell
    text.remove_prefix(written);
  }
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
    if (!::ReadConsoleW(input, &unit, 1, &read, nullptr) || read == 0)
      return line.empty() ? std::nullopt : std::optional<std::string>(platform::Utf8(line));
    if (unit == L'\n')
      break;
    if (unit != L'\r')
      line.push_back(unit);
  }
  return platform::Utf8(line);
}

}  // namespace oxl::cli
