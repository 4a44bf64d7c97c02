/*
 * Starts programs with CreateProcessW and gathers their outputs and exit status. RunStarted is the
 * common core: it puts both outputs on pipes, reads each on its own thread and runs a callback on
 * the calling thread meanwhile. RunProgram uses that callback to feed an input pipe, while
 * RunProgramOnThisConsole hands over the console's input and its caller's callback.
 * RunProgramKilledAfter goes without pipes and waits on the process handle with a time limit.
 */
#include <windows.h>

#include <functional>
#include <thread>

#include "platform/text/wide_text_win32.h"
#include "support/run_program_win32.h"

namespace oxl::test {

namespace {

// One argument quoted the way the C runtime's wmain reads it back: backslashes are literal
// except before a quote, where they are doubled, and the quote itself is escaped.
void AppendQuoted(const std::wstring& argument, std::wstring& line) {
  // Quoting even plain arguments keeps an empty one, or one with spaces, a single argument.
  line.push_back(L'"');
  std::size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
    // For a\"b the count is 1 at the quote, so 2 * 1 + 1 = 3 backslashes go before it; in C:\dir
    // the single backslash stays single.
    line.append(unit == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line.push_back(unit);
  }
  line.append(2 * backslashes, L'\\');
  line.push_back(L'"');
}

// The command line of `application` with `arguments`, each quoted.
std::wstring CommandLine(const std::wstring& application,
                         const std::vector<std::string>& arguments) {
  std::wstring line;
  AppendQuoted(application, line);
  for (const std::string& argument : arguments) {
    line.push_back(L' ');
    AppendQuoted(platform::Wide(argument), line);
  }
  return line;
}

// ReadFile fails once the last writing handle is closed, and that ends the loop; this process must
// therefore close its own copies first.
std::string ReadAll(HANDLE from) {
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  while (::ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
    text.append(buffer, got);
  return text;
}

// A pipe whose `child_end` the new process inherits.
bool MakePipe(HANDLE& read, HANDLE& write, bool child_reads) {
  // Both ends start out inheritable, then this side's end loses the flag. A child that inherited
  // the writing end of its own input would never see that input end.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!::CreatePipe(&read, &write, &inherit, 0))
    return false;
  ::SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace

namespace {

// Starts `program` with `input` as its standard input and its outputs on pipes, calls
// `while_running`, then reads both outputs to their end and waits for the program.
ProgramRun RunStarted(const std::string& program, const std::vector<std::string>& arguments,
                      HANDLE input, DWORD flags, const std::function<void()>& while_running) {
  ProgramRun run;
  const std::wstring application = platform::Wide(program);
  // Not const, because CreateProcessW may write into the command line's buffer.
  std::wstring line = CommandLine(application, arguments);
  HANDLE out_read, out_write, err_read, err_write;
  if (!MakePipe(out_read, out_write, false))
    return run;
  if (!MakePipe(err_read, err_write, false)) {
    ::CloseHandle(out_read);
    ::CloseHandle(out_write);
    return run;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  // Handle inheritance is on so that the pipe ends named in `startup` reach the child. The writing
  // ends are closed here right after, started or not, or the readers would never finish.
  const BOOL started = ::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        flags, nullptr, nullptr, &startup, &process);
  ::CloseHandle(out_write);
  ::CloseHandle(err_write);
  if (started) {
    // With a thread for each output, the program cannot block on one full pipe while the other is
    // read or while `while_running` is busy. Each thread fills its own member of `run`, and both
    // are joined before it is returned.
    std::thread output_reader([&] { run.output = ReadAll(out_read); });
    std::thread error_reader([&] { run.error = ReadAll(err_read); });
    while_running();
    output_reader.join();
    error_reader.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    // The code is unsigned, so a crash such as 0xC0000005 shows as the negative status
    // -1073741819.
    if (::GetExitCodeProcess(process.hProcess, &code))
      run.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out_read);
  ::CloseHandle(err_read);
  return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input) {
  HANDLE in_read, in_write;
  if (!MakePipe(in_read, in_write, true))
    return ProgramRun{};
  // This callback runs only if the program started, and after the reader threads did, so a write
  // waiting for room in the pipe is not held up by unread output.
  ProgramRun run = RunStarted(program, arguments, in_read, CREATE_NO_WINDOW, [&] {
    // The reading end is the program's alone now: the write fails once it has ended.
    ::CloseHandle(in_read);
    in_read = nullptr;
    DWORD put = 0;
    if (!input.empty())
      ::WriteFile(in_write, input.data(), static_cast<DWORD>(input.size()), &put, nullptr);
    ::CloseHandle(in_write);
    in_write = nullptr;
  });
  // A handle that is still set here means the callback did not run, because the start failed.
  if (in_read != nullptr)
    ::CloseHandle(in_read);
  if (in_write != nullptr)
    ::CloseHandle(in_write);
  return run;
}

ProgramRun RunProgramOnThisConsole(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::function<void()>& while_running) {
  // Creation flags of 0 leave the program on this console, which is how it receives console
  // events. RunStarted does not close `input`, so the standard handle stays usable here.
  return RunStarted(program, arguments, ::GetStdHandle(STD_INPUT_HANDLE), 0, while_running);
}

bool RunProgramKilledAfter(const std::string& program, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds after) {
  const std::wstring application = platform::Wide(program);
  std::wstring line = CommandLine(application, arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // The wait ends early if the program does; only a timeout means it is still running and has to
  // be killed.
  const bool killed =
      ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(after.count())) == WAIT_TIMEOUT;
  // TerminateProcess only begins the termination, so the second wait makes sure the process is
  // gone before returning.
  if (killed) {
    ::TerminateProcess(process.hProcess, 137);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return killed;
}

}  // namespace oxl::test
