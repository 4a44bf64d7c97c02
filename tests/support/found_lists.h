// Found lists as a search would leave them: every entry active with the kind of the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/found_list.h"
#include "search/found_paths.h"

namespace oxl::test {

inline search::FoundPaths PathsOf(const std::vector<std::string>& paths) {
  search::FoundPaths store;
  for (const std::string& path : paths)
    store.Append(path);
  return store;
}

inline std::vector<std::string> Strings(const search::FoundPaths& paths) {
  return std::vector<std::string>(paths.begin(), paths.end());
}

inline search::FoundList ListOf(std::uint8_t kind, const std::vector<std::string>& paths,
                                std::string root = {}) {
  search::FoundList list;
  list.SetFoundImageIndex(kind);
  list.SetSearchRoot(std::move(root));
  list.Refill(PathsOf(paths));
  return list;
}

}  // namespace oxl::test
