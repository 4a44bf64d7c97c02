/*
 * Finds control characters in a path and writes such a path in escaped form. Both functions share
 * one test for what a control character is, so a path that is flagged always has something to
 * escape.
 */
#include "cli/path_quoting.h"

namespace oxl::cli {

namespace {

// Takes an unsigned byte because UTF-8 bytes from 0x80 up would be negative in a signed char and
// pass for control characters.
bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The letter of a C escape, or 0 for one written in octal.
char EscapeLetter(unsigned char byte) {
  switch (byte) {
    case '\a':
      return 'a';
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\v':
      return 'v';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    default:
      return 0;
  }
}

}  // namespace

bool HoldsControlCharacter(std::string_view path) {
  for (const char c : path) {
    if (IsControl(static_cast<unsigned char>(c)))
      return true;
  }
  return false;
}

void AppendEscaped(std::string_view path, std::string& out) {
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (!IsControl(byte)) {
      out += c;
    } else if (const char letter = EscapeLetter(byte); letter != 0) {
      out += '\\';
      out += letter;
    } else {
      out += '\\';
      // Always three octal digits, so a digit that follows in the name cannot join the escape:
      // 0x1B gives \033 and 0x7F gives \177.
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    }
  }
}

}  // namespace oxl::cli
