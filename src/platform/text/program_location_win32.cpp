#include <windows.h>

#include "platform/text/program_location.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

std::string ProgramFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  // The name fills the whole buffer when it was cut short: grow and ask again. Paths on Windows
  // end at 32767 units, so the loop ends there at the latest.
  while (buffer.size() <= 65536) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0)
      return std::string();
    if (length < buffer.size())
      return Utf8(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}

std::string PreferredSearchRoot() {
  return "r:\\";
}

}  // namespace oxl::platform
