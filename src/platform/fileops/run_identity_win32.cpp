#include <windows.h>

#include <string>

#include "platform/fileops/run_identity_parts.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

std::string MachineName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &length))
    length = 0;
  return "windows:" + Utf8(std::wstring_view(name, length));
}

std::uint32_t CurrentProcess() {
  return ::GetCurrentProcessId();
}

std::optional<std::uint64_t> ProcessStart(std::uint32_t process) {
  const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) {
    // A process that exists but may not be asked counts as one that may be working.
    if (::GetLastError() == ERROR_ACCESS_DENIED)
      return kStartUnknown;
    return std::nullopt;
  }
  FILETIME created{}, exited{}, kernel{}, user{};
  DWORD code = 0;
  std::optional<std::uint64_t> start;
  if (::GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE &&
      ::GetProcessTimes(handle, &created, &exited, &kernel, &user)) {
    start = (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  }
  ::CloseHandle(handle);
  return start;
}

}  // namespace oxl::platform
