// Linux has no copy of its own that the program could hand a copy to: every copy is the
// program's, beside the destination then renamed onto its name (file_copy_posix.cpp).
#include "platform/fileops/system_copy.h"

#include "platform/fileops/file_ops.h"

namespace oxl::platform {

CopyRoute RouteOfCopy(const std::string&, const std::string&, bool, bool) {
  return CopyRoute::kBesideThenRename;
}

CopyRoute ProgramCopyRoute(bool) {
  return CopyRoute::kBesideThenRename;
}

bool CopyCannotReplace(const EntryStatus& dest) {
  return dest.kind == EntryKind::kFolder;
}

// Never chosen here: the program makes the copy.
SystemCopyResult CopyThroughSystem(const std::string&, const std::string&, bool replacing, bool,
                                   const std::function<bool()>&) {
  return {SystemCopyResult::Outcome::kGaveUp, replacing};
}

// Never chosen here either; a copy that takes the name only once complete.
FileError CopyOntoFreeName(const std::string& source, const std::string& dest) {
  return CopyIntoPlace(source, dest, CopyRequest());
}

}  // namespace oxl::platform
