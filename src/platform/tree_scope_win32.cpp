// On Windows a scope only names its tree: the paths are acted on as they are given.
#include "platform/tree_scope.h"

namespace oxl::platform {

struct TreeScope::State {
  std::string root;
};

TreeScope::TreeScope() : state_(std::make_unique<State>()) {}
TreeScope::TreeScope(const std::string& root) : state_(std::make_unique<State>(State{root})) {}
TreeScope::~TreeScope() = default;

const TreeScope& TreeScope::Anywhere() {
  static const TreeScope anywhere;
  return anywhere;
}

}  // namespace oxl::platform
