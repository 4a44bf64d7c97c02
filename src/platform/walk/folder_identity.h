// Which folder a path leads to, whatever its spelling or the links on the way: its volume (the
// device on Linux) and its number on that volume. The walk and the commands both tell folders
// apart by it.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>

namespace oxl::platform {

struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FolderIdentity&) const = default;
};

struct FolderIdentityHash {
  std::size_t operator()(const FolderIdentity& id) const {
    return std::hash<std::uint64_t>()(id.index) * 31 + std::hash<std::uint64_t>()(id.volume);
  }
};

using FolderIdentitySet = std::unordered_set<FolderIdentity, FolderIdentityHash>;

}  // namespace oxl::platform
