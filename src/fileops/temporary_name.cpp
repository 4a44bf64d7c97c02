#include "fileops/temporary_name.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "fileops/folder_at_hand.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

constexpr std::string_view kPrefix = ".~";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kTagLength = 12;  // hexadecimal digits between the name and the suffix

// Enough of the name to recognise it, cut at a character boundary, so that the temporary name
// stays within the length limits of a name.
std::string_view ShortenedName(std::string_view name) {
  constexpr std::size_t kKept = 64;
  if (name.size() <= kKept)
    return name;
  std::size_t end = kKept;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;  // inside a UTF-8 character
  return name.substr(0, end);
}

bool IsTag(std::string_view tag) {
  if (tag.size() != kTagLength)
    return false;
  for (const char c : tag) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

}  // namespace

std::string TemporaryNameFor(const std::string& name, const std::vector<std::string>& taken) {
  const std::string_view kept = ShortenedName(name);
  // One generator a thread: several entries of a command may be copied at once.
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (;;) {
    char tag[20];
    std::snprintf(tag, sizeof tag, "%012llx",
                  static_cast<unsigned long long>(random() & 0xffffffffffffULL));
    std::string candidate;
    candidate.append(kPrefix).append(kept).append(".").append(tag).append(kSuffix);
    if (std::find(taken.begin(), taken.end(), candidate) == taken.end())
      return candidate;
  }
}

bool IsTemporaryName(std::string_view name) {
  return name.size() > kPrefix.size() + kSuffix.size() &&
         name.substr(0, kPrefix.size()) == kPrefix &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view file_name) {
  const std::string_view kept = ShortenedName(file_name);
  const std::size_t length = kPrefix.size() + kept.size() + 1 + kTagLength + kSuffix.size();
  if (name.size() != length || !IsTemporaryName(name) ||
      name.substr(kPrefix.size(), kept.size()) != kept ||
      name[kPrefix.size() + kept.size()] != '.') {
    return false;
  }
  return IsTag(name.substr(kPrefix.size() + kept.size() + 1, kTagLength));
}

void RemoveLeftoversOf(const std::string& dest, const platform::TreeScope& scope) {
  FolderAtHand(scope, dest).RemoveLeftoversOf(platform::ExtractFileName(dest));
}

}  // namespace oxl::fileops
