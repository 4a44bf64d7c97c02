// The two walks as tests call them: from a root, with a filter, with no window behind them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "search/tree_walk.h"
#include "support/found_lists.h"

namespace oxl::test {

inline std::vector<std::string> FilesFound(const std::string& root, const std::string& filter) {
  search::FoundPaths list;
  search::FindFilesContaining(root, filter, list, [] { return true; });
  return Strings(list);
}

inline std::vector<std::string> FoldersFound(const std::string& root, const std::string& filter) {
  search::FoundPaths list;
  search::FindFoldersContaining(root, filter, list, [] { return true; });
  return Strings(list);
}

inline std::vector<std::string> Sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace oxl::test
