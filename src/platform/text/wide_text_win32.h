// The boundary between the core's UTF-8 text and the UTF-16 text of the wide Windows API.
// Every call into the system converts here, so that names outside the ANSI code page stay whole.
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

// Appends `text` (UTF-8) to `out` as UTF-16. Bytes that are not UTF-8 become U+FFFD: such text
// cannot name anything on Windows, whose names are UTF-16.
void AppendWide(std::string_view text, std::wstring& out);
// Appends `text` (UTF-16) to `out` as UTF-8.
void AppendUtf8(std::wstring_view text, std::string& out);

inline std::wstring Wide(std::string_view text) {
  std::wstring out;
  AppendWide(text, out);
  return out;
}

inline std::string Utf8(std::wstring_view text) {
  std::string out;
  AppendUtf8(text, out);
  return out;
}

}  // namespace oxl::platform
