/*
 * Asks Windows for the French text of a system error, trims its ending and converts it to UTF-8; a
 * failed lookup gives empty text.
 */
#include <windows.h>

#include "platform/text/system_message.h"
#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

std::string SystemFrenchMessage(const std::error_code& error) {
  if (error.category() != std::system_category())
    return {};
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in `text`, hence the cast and the
  // LocalFree below. Inserts such as %1 stay as written, since no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error.value()), MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message;
  if (length > 0 && text != nullptr) {
    std::wstring_view view(text, length);
    while (!view.empty() && (view.back() == L'\n' || view.back() == L'\r' || view.back() == L' ' ||
                             view.back() == L'.')) {
      view.remove_suffix(1);
    }
    message = Utf8(view);
  }
  if (text != nullptr)
    ::LocalFree(text);
  return message;
}

}  // namespace oxl::platform
