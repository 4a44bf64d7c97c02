#include <windows.h>

#include <thread>

#include "platform/text/wide_text_win32.h"
#include "support/run_program.h"

namespace oxl::test {

namespace {

// One argument quoted the way the C runtime's wmain reads it back: backslashes are literal
// except before a quote, where they are doubled, and the quote itself is escaped.
void AppendQuoted(const std::wstring& argument, std::wstring& line) {
  line.push_back(L'"');
  std::size_t backslashes = 0;
  for (const wchar_t unit : argument) {
    if (unit == L'\\') {
      ++backslashes;
      continue;
    }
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
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!::CreatePipe(&read, &write, &inherit, 0))
    return false;
  ::SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input) {
  ProgramRun run;
  const std::wstring application = platform::Wide(program);
  std::wstring line = CommandLine(application, arguments);

  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  if (!MakePipe(in_read, in_write, true) || !MakePipe(out_read, out_write, false) ||
      !MakePipe(err_read, err_write, false)) {
    return run;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  ::CloseHandle(in_read);
  ::CloseHandle(out_write);
  ::CloseHandle(err_write);
  if (started) {
    std::thread error_reader([&] { run.error = ReadAll(err_read); });
    std::thread input_writer([&] {
      DWORD put = 0;
      if (!input.empty())
        ::WriteFile(in_write, input.data(), static_cast<DWORD>(input.size()), &put, nullptr);
      ::CloseHandle(in_write);
    });
    run.output = ReadAll(out_read);
    error_reader.join();
    input_writer.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(process.hProcess, &code))
      run.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  } else {
    ::CloseHandle(in_write);
  }
  ::CloseHandle(out_read);
  ::CloseHandle(err_read);
  return run;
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
  const bool killed =
      ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(after.count())) == WAIT_TIMEOUT;
  if (killed) {
    ::TerminateProcess(process.hProcess, 137);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return killed;
}

}  // namespace oxl::test
