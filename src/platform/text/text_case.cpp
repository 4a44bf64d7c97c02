/*
 * Holds the ASCII helpers and a case-insensitive substring test that relies on AppendUpperCase for
 * the locale's rules.
 */
#include "platform/text/text_case.h"

#include "platform/text/ascii_text.h"

namespace oxl::platform {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
    // cast.
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

void AppendAsciiUpper(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* dest = out.data() + start;
  for (const char c : text)
    *dest++ = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool AnsiContainsText(std::string_view text, std::string_view filter) {
  std::string upper_text;
  std::string upper_filter;
  AppendUpperCase(text, upper_text);
  AppendUpperCase(filter, upper_filter);
  // An empty filter is found at position 0, so it matches any text.
  return upper_text.find(upper_filter) != std::string::npos;
}

}  // namespace oxl::platform
