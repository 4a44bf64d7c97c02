// Path text helpers. Paths are UTF-8 text; the folder delimiter is the platform's own ("\" on
// Windows, where ":" also ends a drive part, "/" on Linux, where "/" plays the part of a drive
// root).
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

// How paths are spelt on one platform. The helpers below use the native style; the explicit
// style overloads exist so that both spellings can be checked on any machine.
struct PathStyle {
  char delimiter;               // the folder delimiter
  std::string_view separators;  // characters that end a folder or drive part
};

inline constexpr PathStyle kWindowsPathStyle{'\\', "\\:"};
inline constexpr PathStyle kPosixPathStyle{'/', "/"};

// The style of the platform the program runs on.
const PathStyle& NativePathStyle();

inline char PathDelim() {
  return NativePathStyle().delimiter;
}

// True when S ends with the delimiter: how a folder entry of a found list is told from a file.
inline bool EndsWithPathDelimiter(std::string_view s, const PathStyle& style) {
  return !s.empty() && s.back() == style.delimiter;
}
// S with the delimiter appended, unless its last character already is the delimiter.
std::string IncludeTrailingPathDelimiter(std::string_view s, const PathStyle& style);
// S up to and including its last separator; empty when there is none.
std::string ExtractFilePath(std::string_view s, const PathStyle& style);
// The part of S after its last separator; all of S when there is none.
std::string ExtractFileName(std::string_view s, const PathStyle& style);
// S without the delimiters at its end, where a root keeps its own: the text stays at least one
// character long, a delimiter right after a drive separator stays ("r:\"), and so does the
// second delimiter of a text that is only two ("\\", the start of a network name).
std::string ExcludeTrailingPathDelimiter(std::string_view s, const PathStyle& style);
// Like ExtractFilePath without the final delimiter, except when that delimiter follows a drive
// separator or another delimiter, or starts the text, so that roots ("r:\", "/") stay whole.
std::string ExtractFileDir(std::string_view s, const PathStyle& style);

inline std::string IncludeTrailingPathDelimiter(std::string_view s) {
  return IncludeTrailingPathDelimiter(s, NativePathStyle());
}
inline bool EndsWithPathDelimiter(std::string_view s) {
  return EndsWithPathDelimiter(s, NativePathStyle());
}
inline std::string ExcludeTrailingPathDelimiter(std::string_view s) {
  return ExcludeTrailingPathDelimiter(s, NativePathStyle());
}
inline std::string ExtractFilePath(std::string_view s) {
  return ExtractFilePath(s, NativePathStyle());
}
inline std::string ExtractFileName(std::string_view s) {
  return ExtractFileName(s, NativePathStyle());
}
inline std::string ExtractFileDir(std::string_view s) {
  return ExtractFileDir(s, NativePathStyle());
}

}  // namespace oxl::platform
