/*
 * Turns the argument list into an Invocation, or into a UsageError at the first thing found wrong.
 * ParseArguments settles help and version first, looks the command up in a table, then walks the
 * rest once to part options from positional arguments. What depends on the whole line is checked
 * last: --null, the number of positionals, the root and the overwrite choice. Nothing here touches
 * the disk or the terminal; what the parser must know of them comes in through Setting.
 */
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

// True when the arguments ask for the help, whatever else they say.
bool AsksForHelp(const std::vector<std::string>& arguments, const Setting& setting) {
  if (!arguments.empty() && arguments.front() == "help")
    return true;
  // This scan knows nothing of option values, so "--skip --help" asks for the help, while
  // "--skip=--help" matches nothing here and stays a skip.
  for (const std::string& argument : arguments) {
    if (argument == "--")
      return false;
    if (argument == "--help" || argument == "-h" ||
        (setting.slash_question_is_help && argument == "/?")) {
      return true;
    }
  }
  return false;
}

using OptionalValue = std::optional<std::variant<std::string, UsageError>>;

// The value of option `name` at `i`: after its "=", or the next argument (then `i` moves on to
// it). Nothing when `argument` is not that option.
OptionalValue OptionValue(const std::vector<std::string>& arguments, std::size_t& i,
                          std::string_view name) {
  const std::string& argument = arguments[i];
  if (argument == name) {
    // An option that stands last has no next argument to take; without this test the read below
    // would run past the end.
    if (i + 1 == arguments.size())
      return Usage(texts::MissingValue(argument));
    return arguments[++i];
  }
  // For "--skip=a.ico" the name is 6 long, the byte at 6 is '=' and the value starts at 7.
  // "--skipper" fails on that byte, and "--skip=" gives an empty value, which still counts as one.
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=')
    return argument.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

std::variant<Invocation, UsageError> ParseArguments(const std::vector<std::string>& arguments,
                                                    const Setting& setting) {
  Invocation invocation;
  if (AsksForHelp(arguments, setting)) {
    invocation.action = Action::kHelp;
    return invocation;
  }
  if (arguments.empty())
    return Usage(std::string(texts::kNoCommand));
  const std::string& first = arguments.front();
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
  // The commands that put a file in place are those that take --overwrite; with the others it
  // falls through to the unknown option.
  const bool takes_overwrite = command->second.needs_source;

  std::optional<Overwrite> overwrite;
  std::vector<std::string> positional;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // Bound before OptionValue may move `i` on to the value, so it still refers to the option
    // itself further down.
    const std::string& argument = arguments[i];
    // A single dash starts no option here: "-x" is kept as a positional argument, as is everything
    // after "--".
    if (options_ended || !argument.starts_with("--")) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "--null") {
      invocation.null_terminated = true;
    } else if (is_search && argument == "--count") {
      invocation.count_only = true;
    } else if (!is_search && argument == "--dry-run") {
      invocation.dry_run = true;
    } else if (OptionalValue skip =
                   is_search ? OptionalValue() : OptionValue(arguments, i, "--skip")) {
      if (auto* error = std::get_if<UsageError>(&*skip))
        return *error;
      // Skips add up in the order given, whereas a repeated --overwrite leaves the last value
      // standing.
      invocation.skips.push_back(std::get<std::string>(*skip));
    } else if (OptionalValue value =
                   takes_overwrite ? OptionValue(arguments, i, "--overwrite") : OptionalValue()) {
      if (auto* error = std::get_if<UsageError>(&*value))
        return *error;
      const std::string& named = std::get<std::string>(*value);
      overwrite = OverwriteNamed(named);
      if (!overwrite)
        return Usage(texts::UnknownOverwrite(named));
    } else {
      return Usage(texts::UnknownOption(argument));
    }
  }
  // --null shapes the paths written: those of search, and those of a dry run.
  if (invocation.null_terminated && !is_search && !invocation.dry_run)
    return Usage(texts::UnknownOption("--null"));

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

  invocation.overwrite =
      overwrite.value_or(setting.input_is_terminal ? Overwrite::kAsk : Overwrite::kNo);
  // Only an explicit "--overwrite ask" can fail here, since the default picks kAsk only when the
  // input is a terminal.
  if (invocation.overwrite == Overwrite::kAsk && !setting.input_is_terminal)
    return Usage(std::string(texts::kAskNeedsTerminal));
  return invocation;
}

}  // namespace oxl::cli
