#include "fileops/temporary_name.h"

#include <cstdio>
#include <random>

#include "platform/fileops/file_ops.h"

namespace oxl::fileops {

namespace {

constexpr std::string_view kPrefix = ".~";
constexpr std::string_view kSuffix = ".tmp";

// Enough of the name to recognise it, cut at a character boundary, so that the temporary name
// stays within the length limits of a name.
std::string ShortenedName(const std::string& name) {
  constexpr std::size_t kKept = 64;
  if (name.size() <= kKept)
    return name;
  std::size_t end = kKept;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;  // inside a UTF-8 character
  return name.substr(0, end);
}

}  // namespace

std::string TemporaryPathIn(const std::string& folder, const std::string& name) {
  const std::string kept = ShortenedName(name);
  static std::mt19937_64 random{std::random_device{}()};
  for (;;) {
    char tag[20];
    std::snprintf(tag, sizeof tag, "%012llx",
                  static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    std::string path = folder;
    path.append(kPrefix).append(kept).append(".").append(tag).append(kSuffix);
    if (!platform::EntryExists(path))
      return path;
  }
}

bool IsTemporaryName(std::string_view name) {
  return name.size() > kPrefix.size() + kSuffix.size() &&
         name.substr(0, kPrefix.size()) == kPrefix &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

}  // namespace oxl::fileops
