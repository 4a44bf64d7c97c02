// The terminal or the files and pipes the program's standard streams lead to. Text is UTF-8
// inside the program; each platform writes it the way its consoles and pipes expect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oxl::cli {

enum class Stream { kOutput, kError };

// Writes `text` whole to standard output or standard error, whatever becomes of it.
void Write(Stream stream, std::string_view text);

// What became of text written to standard output.
enum class Written {
  kAll,
  kReaderGone,  // the pipe's reader has closed it (`oxl search … | head -1`)
  kFailed,      // anything else: a full disk, an I/O error
};

// Writes `text` whole to standard output; on kFailed, `reason` holds why, in French.
Written WriteOutput(std::string_view text, std::string& reason);

// Ends the program at once and without a word, as programs end whose reader went away (on
// Linux, by the signal a closed pipe sends, so that the shell sees the usual status).
[[noreturn]] void EndForClosedOutput();

// True when standard input is a terminal, so that a person can answer a question.
bool InputIsTerminal();

// One line typed on the terminal, without its end; nothing at the end of the input.
std::optional<std::string> ReadTerminalLine();

// True where "/?" asks a program for its help (Windows).
bool SlashQuestionAsksForHelp();

}  // namespace oxl::cli
