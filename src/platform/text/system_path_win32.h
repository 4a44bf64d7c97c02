// The form in which a path is handed to the wide file API. A full path goes in its
// extended-length form ("\\?\r:\…", "\\?\UNC\serveur\partage\…"), which the system takes up to
// about 32,000 characters instead of cutting it at 260. That form is taken literally ("/", "."
// and ".." are names there), so the path is first spelt the way the system would read it.
#pragma once

#include <string>
#include <string_view>

namespace oxl::platform {

// Appends `path` (UTF-8) to `out` as the file API should receive it. A relative path, a bare
// drive ("r:") and a path already in a device form ("\\?\", "\\.\") are converted as they are.
void AppendSystemPath(std::string_view path, std::wstring& out);

inline std::wstring SystemPath(std::string_view path) {
  std::wstring out;
  AppendSystemPath(path, out);
  return out;
}

// The same for wide text.
std::wstring SystemPath(std::wstring_view path);

}  // namespace oxl::platform
