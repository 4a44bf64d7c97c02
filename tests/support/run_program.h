// Runs a built program as a separate process, as a script would: arguments as UTF-8 text,
// `input` on its standard input (then closed), its two output streams captured whole.
#pragma once

#include <chrono>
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

// Runs the program, its input empty and its output thrown away, and kills it outright (SIGKILL,
// TerminateProcess) when it is still running `after` its start, as a user's kill or a power cut
// stops it. True when it was killed; false when it had ended by then.
bool RunProgramKilledAfter(const std::string& program, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds after);

}  // namespace oxl::test
