// On Windows a scope only names its tree: the paths are acted on as they are given.
#include "platform/fileops/tree_scope.h"

#include "platform/fileops/file_error.h"

#include "platform/text/system_path_win32.h"
#include "platform/walk/file_identity_win32.h"

namespace oxl::platform {

struct TreeScope::State {
  std::string root;
  std::optional<FolderIdentity> identity;  // the root's when the scope was made; none: no tree
};

TreeScope::TreeScope() : state_(std::make_unique<State>()) {}
// Windows acts on the paths as given; the root's identity, the one the search saw when it is
// given, is checked by RootStillInPlace.
TreeScope::TreeScope(const std::string& root, const std::optional<FolderIdentity>& expected)
    : state_(std::make_unique<State>(State{root, expected ? expected : IdentifyFolder(root)})) {}

// A root whose identity could not be taken (a server that gives none) is not checked.
FileError TreeScope::RootStillInPlace() const {
  if (state_->root.empty() || !state_->identity)
    return {};
  const std::optional<FolderIdentity> now = IdentifyFolder(state_->root);
  if (!now || !(*now == *state_->identity))
    return FileErrc::kRootMoved;
  return {};
}

std::optional<FolderIdentity> IdentifyFolder(const std::string& path) {
  const std::optional<FileIdentity> id = IdentifyPath(SystemPath(path));
  if (!id)
    return std::nullopt;
  return FolderIdentity{id->volume,
                        (static_cast<std::uint64_t>(id->index_high) << 32) | id->index_low};
}
TreeScope::~TreeScope() = default;

const TreeScope& TreeScope::Anywhere() {
  static const TreeScope anywhere;
  return anywhere;
}

}  // namespace oxl::platform
