// Path text helpers. Paths are UTF-8 text; the folder delimiter is the platform's own ("\" on
// Windows, where ":" also ends a drive part, "/" on Linux, where "/" plays the part of a drive
// root). On Windows a network share ("\\serveur\partage\") is a root as a drive ("r:\") is: no
// helper cuts into it, so that nothing above the share is ever taken for a folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace oxl::platform {

// How paths are spelt on one platform. The helpers below use the native style; the explicit
// style overloads exist so that both spellings can be checked on any machine.
struct PathStyle {
  char delimiter;               // the folder delimiter
  std::string_view separators;  // characters that end a folder or drive part
  bool network_roots;           // a text starting with two delimiters names a server's share
};

inline constexpr PathStyle kWindowsPathStyle{'\\', "\\:", true};
inline constexpr PathStyle kPosixPathStyle{'/', "/", false};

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
// The length of the network root that S starts with: "\\serveur\partage\" up to and with the
// delimiter after the share, or all of a text that ends before it ("\\serveur\partage",
// "\\serveur"). The extended forms count too: "\\?\UNC\serveur\partage\", and "\\?\r:\" up to
// the delimiter after its first name. 0 for any other text, and in a style without network roots.
std::size_t NetworkRootLength(std::string_view s, const PathStyle& style);
// S without the delimiters at its end, where a root keeps its own: the text stays at least one
// character long, a delimiter right after a drive separator stays ("r:\"), and a network root
// stays whole ("\\serveur\partage\", "\\").
std::string ExcludeTrailingPathDelimiter(std::string_view s, const PathStyle& style);
// Like ExtractFilePath without the final delimiter, except when that delimiter follows a drive
// separator or another delimiter, or starts the text, so that roots ("r:\", "/") stay whole. A
// path on a share stops at the share's root, spelt as S spells it ("\\serveur\partage\" for
// "\\serveur\partage\x"), and a root, network or drive, is its own folder.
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
inline std::size_t NetworkRootLength(std::string_view s) {
  return NetworkRootLength(s, NativePathStyle());
}
inline std::string ExtractFileDir(std::string_view s) {
  return ExtractFileDir(s, NativePathStyle());
}

}  // namespace oxl::platform
