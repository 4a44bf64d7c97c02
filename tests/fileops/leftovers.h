// What a copy still being written would leave behind.
#pragma once

#include <filesystem>

#include "core/own_names.h"
#include "support/temp_tree.h"

namespace oxl::test {

inline bool HasTemporaryFiles(const std::filesystem::path& folder) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    if (core::IsOwnName(Utf8(entry.path().filename())))
      return true;
  }
  return false;
}

}  // namespace oxl::test
