// The built command line oxl, run as a process the way a script runs it.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/path.h"
#include "platform/text/program_location.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace oxl::test {

// oxl lies at a fixed place in the build, relative to the tests' own program.
inline std::string OxlProgram() {
  return platform::ExtractFilePath(platform::ProgramFile()) + OXL_PROGRAM_RELATIVE;
}

inline ProgramRun Oxl(const std::vector<std::string>& arguments, const std::string& input = {}) {
  return RunProgram(OxlProgram(), arguments, input);
}

// The text cut at each `end`; a last piece without its end is kept.
inline std::vector<std::string> Split(const std::string& text, char end = '\n') {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, end))
    pieces.push_back(piece);
  return pieces;
}

inline std::string LastLine(const std::string& text) {
  const std::vector<std::string> lines = Split(text);
  return lines.empty() ? std::string() : lines.back();
}

// Every entry below the tree's root with its content ("/" for a folder), to see that nothing
// changed.
inline std::map<std::string, std::string> Snapshot(const TempTree& tree) {
  std::map<std::string, std::string> entries;
  const std::filesystem::path root = tree.FsPath("");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = Utf8(entry.path().lexically_relative(root));
    entries[relative] = entry.is_directory() ? "/" : tree.Read(relative);
  }
  return entries;
}

}  // namespace oxl::test
