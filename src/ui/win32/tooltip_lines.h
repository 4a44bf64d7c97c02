// A path too long for one line of a tooltip, broken into lines that fit. A tooltip wraps its
// text only at spaces, and a path seldom has any: unbroken, it runs off the screen.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace oxl::ui::win32 {

// `path` in lines no wider than `max_width` pixels in the font selected into `context`, joined
// with "\r\n": each line ends after a folder delimiter where one lets it fit, else inside the
// name that is wider than a line. Nothing is left out or added but the line breaks.
std::wstring BreakPathIntoLines(HDC context, std::wstring_view path, int max_width);

}  // namespace oxl::ui::win32
