/*
 * Rewrites a path so that it stays on one line. NeedsEscaping decides for the path as a whole,
 * then AppendEscaped converts it byte by byte; AsWritten joins the two for callers that want a
 * string.
 */
#include "cli/path_quoting.h"

#include "platform/text/path.h"

namespace oxl::cli {

namespace {

// Takes an unsigned byte: as a signed char, UTF-8 bytes from 0x80 up would be negative and pass
// for controls.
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

bool NeedsEscaping(std::string_view path) {
  const bool backslash_in_names = platform::PathDelim() != '\\';
  for (const char c : path) {
    if (IsControl(static_cast<unsigned char>(c)) || (c == '\\' && backslash_in_names))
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
      // Three digits every time, so that a digit following in the name is not read as part of the
      // escape: 0x1B gives 033, 0x7F gives 177.
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    }
  }
}

std::string AsWritten(std::string_view path) {
  if (!NeedsEscaping(path))
    return std::string(path);
  std::string written;
  AppendEscaped(path, written);
  return written;
}

}  // namespace oxl::cli
