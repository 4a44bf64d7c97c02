// Case-insensitive matching of path text, with the user's locale rules. Text is UTF-8; bytes that
// do not form valid UTF-8 are kept as they are, so such names still compare byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

// Appends the upper-case form of `text` to `out`.
void AppendUpperCase(std::string_view text, std::string& out);

inline std::string AnsiUpperCase(std::string_view text) {
  std::string out;
  AppendUpperCase(text, out);
  return out;
}

// True when `filter` occurs in `text` once both are upper-cased.
bool AnsiContainsText(std::string_view text, std::string_view filter);

}  // namespace oxl::platform
