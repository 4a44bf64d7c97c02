#include "ui/win32/tooltip_lines.h"

#include <algorithm>

namespace oxl::ui::win32 {

std::wstring BreakPathIntoLines(HDC context, std::wstring_view path, int max_width) {
  std::wstring lines;
  while (!path.empty()) {
    // How many characters of what is left fit on one line.
    int fit = 0;
    SIZE extent{};
    if (!GetTextExtentExPointW(context, path.data(), static_cast<int>(path.size()), max_width, &fit,
                               nullptr, &extent))
      fit = static_cast<int>(path.size());
    if (static_cast<std::size_t>(fit) >= path.size()) {
      lines += path;
      break;
    }
    std::size_t length = std::max(fit, 1);  // a line holds at least one character
    const std::size_t delimiter = path.substr(0, length).rfind(L'\\');
    if (delimiter != std::wstring_view::npos && delimiter > 0)
      length = delimiter + 1;
    lines += path.substr(0, length);
    lines += L"\r\n";
    path.remove_prefix(length);
  }
  return lines;
}

}  // namespace oxl::ui::win32
