// On Windows a scope only names its tree: the paths are acted on as they are given.
#include "platform/fileops/tree_scope.h"

#include "platform/text/system_path_win32.h"
#include "platform/walk/file_identity_win32.h"

namespace oxl::platform {

struct TreeScope::State {
  std::string root;
};

TreeScope::TreeScope() : state_(std::make_unique<State>()) {}
// Windows acts on the paths as given: the identity the search saw is not checked.
TreeScope::TreeScope(const std::string& root, const std::optional<FolderIdentity>&)
    : state_(std::make_unique<State>(State{root})) {}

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
