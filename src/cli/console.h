// The terminal or the files and pipes the program's standard streams lead to. Text is UTF-8
// inside the program; each platform writes it the way its consoles and pipes expect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oxl::cli {

enum class Stream { kOutput, kError };

// Writes `text` whole to standard output or standard error.
void Write(Stream stream, std::string_view text);

// True when standard input is a terminal, so that a person can answer a question.
bool InputIsTerminal();

// One line typed on the terminal, without its end; nothing at the end of the input.
std::optional<std::string> ReadTerminalLine();

}  // namespace oxl::cli
