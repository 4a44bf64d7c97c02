#include "platform/text/path.h"

#include <algorithm>

namespace oxl::platform {

namespace {

// Position just after the last separator, or 0 when there is none. UTF-8 never uses the bytes of
// "\", "/" or ":" inside a multibyte character, so a byte scan is exact.
std::size_t EndOfFolderPart(std::string_view s, const PathStyle& style) {
  const std::size_t last = s.find_last_of(style.separators);
  return last == std::string_view::npos ? 0 : last + 1;
}

// Position just after the delimiter that ends the name starting at `from`; the end of S when no
// delimiter follows.
std::size_t PastName(std::string_view s, std::size_t from, char delimiter) {
  const std::size_t end = s.find(delimiter, from);
  return end == std::string_view::npos ? s.size() : end + 1;
}

bool IsUncWord(std::string_view s) {
  return s.size() == 3 && (s[0] == 'U' || s[0] == 'u') && (s[1] == 'N' || s[1] == 'n') &&
         (s[2] == 'C' || s[2] == 'c');
}

}  // namespace

std::size_t NetworkRootLength(std::string_view s, const PathStyle& style) {
  const char d = style.delimiter;
  if (!style.network_roots || s.size() < 2 || s[0] != d || s[1] != d)
    return 0;
  std::size_t server = 2;
  if (s.size() >= 4 && (s[2] == '?' || s[2] == '.') && s[3] == d) {
    // The extended and device forms: after "\\?\UNC\" comes a server and its share; any other
    // first name ("r:", "Volume{…}") is a root on its own.
    const std::size_t first_end = PastName(s, 4, d);
    const bool unc = IsUncWord(s.substr(4, 3)) && (s.size() == 7 || s[7] == d);
    if (!unc || first_end == s.size())
      return first_end;
    server = first_end;
  }
  return PastName(s, PastName(s, server, d), d);
}

std::string IncludeTrailingPathDelimiter(std::string_view s, const PathStyle& style) {
  std::string result(s);
  if (!EndsWithPathDelimiter(result, style))
    result.push_back(style.delimiter);
  return result;
}

std::string ExtractFilePath(std::string_view s, const PathStyle& style) {
  return std::string(s.substr(0, EndOfFolderPart(s, style)));
}

std::string ExtractFileName(std::string_view s, const PathStyle& style) {
  return std::string(s.substr(EndOfFolderPart(s, style)));
}

std::string ExcludeTrailingPathDelimiter(std::string_view s, const PathStyle& style) {
  const std::size_t keep = std::max<std::size_t>(1, NetworkRootLength(s, style));
  while (s.size() > keep && s.back() == style.delimiter) {
    const char before = s[s.size() - 2];
    const bool drive =
        before != style.delimiter && style.separators.find(before) != std::string_view::npos;
    if (drive || (s.size() == 2 && before == style.delimiter))
      break;
    s.remove_suffix(1);
  }
  return std::string(s);
}

std::string ExtractFileDir(std::string_view s, const PathStyle& style) {
  const std::size_t root = NetworkRootLength(s, style);
  std::size_t end = EndOfFolderPart(s, style);
  if (end <= root)
    return std::string(s.substr(0, root));
  if (end > 1 && s[end - 1] == style.delimiter &&
      style.separators.find(s[end - 2]) == std::string_view::npos) {
    --end;
  }
  return std::string(s.substr(0, end));
}

}  // namespace oxl::platform
