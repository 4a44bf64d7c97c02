// What the command line asks for: one search, then at most one command on what it found.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace oxl::cli {

enum class Action { kSearch, kCopy, kDelete, kReplace, kHelp, kVersion };

// How an existing destination is treated: ask on the terminal, replace it, or keep it.
enum class Overwrite { kAsk, kYes, kNo };

struct Invocation {
  Action action = Action::kHelp;
  std::string root;
  std::string filter;
  std::string source;              // copy and replace only
  std::vector<std::string> skips;  // entries to switch off, as the search lists them
  Overwrite overwrite = Overwrite::kNo;
  bool dry_run = false;
  bool null_terminated = false;  // search and dry runs
  bool count_only = false;       // search only
};

// A command line that cannot run, with the French reason.
struct UsageError {
  std::string message;
};

// How the program was started, beside its arguments.
struct Setting {
  bool input_is_terminal = false;       // the default of --overwrite: ask when a person can answer
  bool slash_question_is_help = false;  // "/?" asks for the help, as on Windows
};

// Reads the arguments after the program's name. "--help" anywhere before "--", "help" as the
// command, and "/?" where it is the custom, ask for the help.
std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& arguments,
                                                    const Setting& setting);

}  // namespace oxl::cli
