// Runs a built program as a separate process, as a script would: arguments as UTF-8 text,
// `input` on its standard input (then closed), its two output streams captured whole.
#pragma once

#include <string>
#include <vector>

namespace oxl::test {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not start or did not end
  std::string output;
  std::string error;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input = std::string());

}  // namespace oxl::test
