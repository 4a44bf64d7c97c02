#include "platform/text/wide_text_win32.h"

#include <windows.h>

#include <climits>

namespace oxl::platform {

// Each conversion is one system call into a buffer sized for the worst case: UTF-8 never needs
// more UTF-16 units than it has bytes, and UTF-16 never needs more than three bytes per unit.

void AppendWide(std::string_view text, std::wstring& out) {
  if (text.empty() || text.size() > INT_MAX)
    return;
  const std::size_t start = out.size();
  out.resize(start + text.size());
  const int written = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                            out.data() + start, static_cast<int>(text.size()));
  out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
}

void AppendUtf8(std::wstring_view text, std::string& out) {
  if (text.empty() || text.size() > INT_MAX / 3)
    return;
  const std::size_t start = out.size();
  const int capacity = static_cast<int>(text.size() * 3);
  out.resize(start + static_cast<std::size_t>(capacity));
  const int written = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                            out.data() + start, capacity, nullptr, nullptr);
  out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
}

}  // namespace oxl::platform
