#include "fileops/entry_spelling.h"

#include <algorithm>
#include <vector>

#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"

namespace oxl::fileops {

namespace {

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool SameEntrySpelling(const std::string& entry, const std::string& other,
                       const platform::TreeScope& scope) {
  if (entry == other || platform::SameEntry(entry, other))
    return true;
  const std::string entry_name = platform::ExtractFileName(entry);
  const std::string other_name = platform::ExtractFileName(other);
  if (platform::ExtractFilePath(entry) != platform::ExtractFilePath(other) ||
      platform::AnsiUpperCase(entry_name) != platform::AnsiUpperCase(other_name) ||
      !platform::EntryExists(other)) {
    return false;
  }
  std::vector<std::string> names;
  return !platform::ListNamesBeside(entry, names, scope) && Lists(names, entry_name) &&
         !Lists(names, other_name);
}

bool KnownDistinctEntries(const std::string& a, const std::string& b,
                          const platform::TreeScope& scope) {
  if (a == b || platform::ExtractFilePath(a) != platform::ExtractFilePath(b) ||
      platform::SameEntry(a, b)) {
    return false;
  }
  std::vector<std::string> names;
  return !platform::ListNamesBeside(a, names, scope) &&
         Lists(names, platform::ExtractFileName(a)) && Lists(names, platform::ExtractFileName(b));
}

}  // namespace oxl::fileops
