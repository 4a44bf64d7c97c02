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

// oxl's exit statuses: all done; an entry failed or was kept; the command line or the root
// refused.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// oxl lies at a fixed place in the build, relative to the tests' own program.
inline std::string OxlProgram() {
  return platform::ExtractFilePath(platform::ProgramFile()) + OXL_PROGRAM_RELATIVE;
}

// `text` with each CR LF line end made a bare LF.
inline std::string WithBareLineFeeds(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      lines.push_back(text[i]);
  }
  return lines;
}

// oxl's run as the tests read it: on Windows, where its lines end with CR LF in a file or a pipe
// (a test of its own checks that), with LF line ends, as on Linux.
inline ProgramRun Oxl(const std::vector<std::string>& arguments, const std::string& input = {}) {
  ProgramRun run = RunProgram(OxlProgram(), arguments, input);
  if (platform::PathDelim() == '\\') {
    run.output = WithBareLineFeeds(run.output);
    run.error = WithBareLineFeeds(run.error);
  }
  return run;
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
