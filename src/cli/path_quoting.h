// Paths written one a line must not let a name forge another line: a name may hold a newline,
// and `xargs -d '\n'` would read the rest as a path of its own. A path holding a control
// character is written escaped instead, as `ls --quoting-style=escape` does.
#pragma once

#include <string>
#include <string_view>

namespace oxl::cli {

// True when `path` holds a byte below 0x20 or the byte 0x7F.
bool HoldsControlCharacter(std::string_view path);

// Appends `path` with each control character written as its C escape (\n, \t, \r, \a, \b, \f,
// \v, else \ooo in octal) and each backslash doubled, so that the text reads back unambiguously.
void AppendEscaped(std::string_view path, std::string& out);

}  // namespace oxl::cli
