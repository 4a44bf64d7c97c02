// What a copy still being written would leave behind.
#pragma once

#include <filesystem>

#include "fileops/temporary_name.h"
#include "support/temp_tree.h"

namespace oxl::test {

inline bool HasTemporaryFiles(const std::filesystem::path& folder) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    if (fileops::IsTemporaryName(Utf8(entry.path().filename())))
      return true;
  }
  return false;
}

}  // namespace oxl::test
