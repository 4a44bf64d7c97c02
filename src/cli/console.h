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

// One line typed on the terminal, without its end; nothing at the end of the input, or once
// the program is interrupted (below), even while it waits for the line.
std::optional<std::string> ReadTerminalLine();

// Ctrl+C and the system's request to end (Linux: SIGINT, SIGTERM; Windows: the console's Ctrl+C,
// Ctrl+Break and closing), taken as the window takes Échap: from now on the first one is only
// kept, for the running work to see between two entries; the second ends the program at once, as
// if nothing caught it. A signal ignored when the program started stays ignored.
void CatchInterruptions();
// 0 until the first interruption; then the exit status it calls for, the one a shell gives a
// program that signal ended: 130 for Ctrl+C, 143 for a request to end.
int InterruptionStatus();

// True where "/?" asks a program for its help (Windows).
bool SlashQuestionAsksForHelp();

}  // namespace oxl::cli
