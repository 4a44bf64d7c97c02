#include "cli/invocation.h"

#include <map>
#include <optional>

#include "cli/cli_texts.h"

namespace oxl::cli {

namespace {

struct CommandShape {
  Action action;
  bool needs_source;  // copy and replace name the file they put in place
};

const std::map<std::string, CommandShape, std::less<>>& Commands() {
  static const std::map<std::string, CommandShape, std::less<>> commands = {
      {"search", {Action::kSearch, false}},
      {"copy", {Action::kCopy, true}},
      {"delete", {Action::kDelete, false}},
      {"replace", {Action::kReplace, true}},
  };
  return commands;
}

UsageError Usage(const std::string& what) {
  return UsageError{texts::UsageMessage(what)};
}

std::optional<Overwrite> OverwriteNamed(std::string_view value) {
  if (value == "ask")
    return Overwrite::kAsk;
  if (value == "yes")
    return Overwrite::kYes;
  if (value == "no")
    return Overwrite::kNo;
  return std::nullopt;
}

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& arguments,
                                                    bool input_is_terminal) {
  Invocation invocation;
  if (arguments.empty())
    return Usage(std::string(texts::kNoCommand));
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    invocation.action = Action::kHelp;
    return arguments.size() == 1 ? std::variant<Invocation, UsageError>(invocation)
                                 : Usage(texts::UnknownOption(arguments[1]));
  }
  if (first == "--version") {
    invocation.action = Action::kVersion;
    return arguments.size() == 1 ? std::variant<Invocation, UsageError>(invocation)
                                 : Usage(texts::UnknownOption(arguments[1]));
  }
  const auto command = Commands().find(first);
  if (command == Commands().end()) {
    return Usage(first.starts_with("-") ? texts::UnknownOption(first)
                                        : texts::UnknownCommand(first));
  }
  invocation.action = command->second.action;
  const bool is_search = invocation.action == Action::kSearch;
  const bool takes_overwrite = command->second.needs_source;

  std::optional<Overwrite> overwrite;
  std::vector<std::string> positional;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || !argument.starts_with("--")) {
      positional.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (is_search && argument == "--null") {
      invocation.null_terminated = true;
    } else if (!is_search && argument == "--dry-run") {
      invocation.dry_run = true;
    } else if (!is_search && argument == "--skip") {
      if (i + 1 == arguments.size())
        return Usage(texts::MissingValue(argument));
      invocation.skips.push_back(arguments[++i]);
    } else if (!is_search && argument.starts_with("--skip=")) {
      invocation.skips.push_back(argument.substr(7));
    } else if (takes_overwrite && argument.starts_with("--overwrite=")) {
      overwrite = OverwriteNamed(std::string_view(argument).substr(12));
      if (!overwrite)
        return Usage(texts::UnknownOverwrite(argument.substr(12)));
    } else {
      return Usage(texts::UnknownOption(argument));
    }
  }

  const std::size_t expected = command->second.needs_source ? 3 : 2;
  if (positional.size() != expected) {
    return Usage(texts::WrongArguments(
        first, std::string(command->second.needs_source ? texts::kRootFilterSource
                                                        : texts::kRootAndFilter)));
  }
  invocation.root = positional[0];
  invocation.filter = positional[1];
  if (expected == 3)
    invocation.source = positional[2];
  if (invocation.root.empty())
    return Usage(std::string(texts::kEmptyRoot));

  invocation.overwrite = overwrite.value_or(input_is_terminal ? Overwrite::kAsk : Overwrite::kNo);
  if (invocation.overwrite == Overwrite::kAsk && !input_is_terminal)
    return Usage(std::string(texts::kAskNeedsTerminal));
  return invocation;
}

}  // namespace oxl::cli
