// The questions of file_system.h as answers of an entry's status: nothing is opened (on a share
// each open costs round trips), only whether the name exists and what it leads to.
#include "platform/fileops/file_system.h"

#include "platform/fileops/entry_status.h"

namespace oxl::platform {

bool DirectoryExists(const std::string& path) {
  return StatEntry(path, StatDepth::kExistsOrFolder).LeadsToFolder();
}

bool FileExists(const std::string& path) {
  const EntryStatus status = StatEntry(path, StatDepth::kExistsOrFolder);
  return status.LeadsToNoFolder() || (!status.Exists() && HeldFileListed(path));
}

}  // namespace oxl::platform
