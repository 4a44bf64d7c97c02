// Found lists as a search would leave them: every entry active with the kind of the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/found_list.h"

namespace oxl::test {

inline search::FoundList ListOf(std::uint8_t kind, std::vector<std::string> paths,
                                std::string root = {}) {
  search::FoundList list;
  list.SetFoundImageIndex(kind);
  list.SetSearchRoot(std::move(root));
  list.Refill(std::move(paths));
  return list;
}

}  // namespace oxl::test
