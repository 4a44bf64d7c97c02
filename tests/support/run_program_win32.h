// Windows only: runs a built program that shares this test's console, so that a console event
// (Ctrl+C) sent there reaches it, as it reaches a program typed at a prompt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace oxl::test {

// Runs `program` as RunProgram does, but with this console's input and window: its outputs are
// read to their end on threads of their own while `while_running` runs here.
ProgramRun RunProgramOnThisConsole(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::function<void()>& while_running);

}  // namespace oxl::test
