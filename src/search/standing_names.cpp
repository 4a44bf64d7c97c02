#include "search/standing_names.h"

#include <optional>
#include <vector>

#include "core/own_names.h"
#include "platform/fileops/entry_folder.h"
#include "platform/fileops/file_ops.h"
#include "platform/fileops/file_system.h"
#include "platform/fileops/run_identity.h"
#include "platform/text/path.h"

namespace oxl::search {

namespace {

// The name a file of the program's own stands for, before the folder's other entries are asked.
std::string_view LeftFor(std::string_view name) {
  const std::optional<core::OwnName> own = core::ParseOwnName(name);
  if (!own || own->kind == core::OwnNameKind::kUnfinished || own->run.empty() ||
      platform::RunMayBeLive(own->run)) {
    return {};
  }
  return own->of;
}

// True when a name of the program's own among `names` stands for the file `name`.
bool StandsInListing(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& listed : names) {
    if (core::IsOwnName(listed) && LeftFor(listed) == name)
      return true;
  }
  return false;
}

}  // namespace

std::string_view StandingName(const platform::FolderListing& listing, std::size_t index,
                              std::string_view name) {
  if (!core::IsOwnName(name))
    return name;
  const std::string_view stands_for = LeftFor(name);
  if (stands_for.empty())
    return {};
  for (std::size_t other = 0; other < listing.size(); ++other) {
    const std::string_view other_name = listing.Name(listing[other]);
    if (other_name == stands_for)
      return {};  // the name holds a file of its own
    if (other < index && LeftFor(other_name) == stands_for)
      return {};  // listed already for an earlier one
  }
  return stands_for;
}

bool ListedFileExists(const std::string& path) {
  if (platform::FileExists(path))
    return true;
  std::vector<std::string> names;
  if (const platform::FileError unread = platform::ListNamesBeside(path, names); unread)
    return false;
  return StandsInListing(names, platform::ExtractFileName(path));
}

bool ListedFileExists(const std::string& path, const platform::TreeScope& scope) {
  const platform::EntryFolder folder(scope, path);
  if (folder.error())
    return false;
  // As FileExists: anything but a folder, a dangling link included.
  const platform::EntryStatus status = folder.Stat(folder.name());
  if (status.Exists())
    return status.LeadsToNoFolder();
  std::vector<std::string> names;
  return !folder.ListNames(names) && StandsInListing(names, folder.name());
}

bool ListedFolderExists(const std::string& path, const platform::TreeScope& scope) {
  const platform::EntryFolder folder(scope, path);
  return !folder.error() && folder.Stat(folder.name()).LeadsToFolder();
}

}  // namespace oxl::search
