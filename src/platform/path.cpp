#include "platform/path.h"

namespace oxl::platform {

namespace {

// Position just after the last separator, or 0 when there is none. UTF-8 never uses the bytes of
// "\", "/" or ":" inside a multibyte character, so a byte scan is exact.
std::size_t EndOfFolderPart(std::string_view s, const PathStyle& style) {
  const std::size_t last = s.find_last_of(style.separators);
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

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
  while (s.size() > 1 && s.back() == style.delimiter) {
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
  std::size_t end = EndOfFolderPart(s, style);
  if (end > 1 && s[end - 1] == style.delimiter &&
      style.separators.find(s[end - 2]) == std::string_view::npos) {
    --end;
  }
  return std::string(s.substr(0, end));
}

}  // namespace oxl::platform
