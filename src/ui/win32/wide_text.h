// The program's text is UTF-8; the Windows API it calls takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace oxl::ui::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace oxl::ui::win32
