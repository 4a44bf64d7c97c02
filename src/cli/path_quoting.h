// Paths written one a line must not let a name forge another line, nor two names share one
// line: a name may hold a newline, and `xargs -d '\n'` would read the rest as a path of its own.
// A path is written escaped instead, as `ls --quoting-style=escape` does, one-to-one: each
// control character as its C escape and each backslash that can be part of a name doubled, so
// that the line reads back as exactly one path.
#pragma once

#include <string>
#include <string_view>

namespace oxl::cli {

// True when `path`, written one a line, is written escaped: where a backslash can be part of a
// name (Linux), a path holding one or a control character (a byte below 0x20, or 0x7F); where
// the backslash is the folder delimiter and names hold neither (Windows), a path holding a
// control character, which the system's own names never do.
bool NeedsEscaping(std::string_view path);

// Appends `path` with each control character written as its C escape (\n, \t, \r, \a, \b, \f,
// \v, else \ooo in octal) and each backslash doubled.
void AppendEscaped(std::string_view path, std::string& out);

// `path` as a line shows it: escaped when it needs to be, otherwise as it is.
std::string AsWritten(std::string_view path);

}  // namespace oxl::cli
