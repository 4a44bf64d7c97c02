#include "platform/text/system_path_win32.h"

#include <vector>

#include "platform/text/wide_text_win32.h"

namespace oxl::platform {

namespace {

bool IsSlash(wchar_t c) {
  return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Where the part of a full path that cannot be climbed out of ends: after "r:\" for a drive,
// after "\\serveur\partage\" (or at its end) for a network path. 0 for any other path.
std::size_t RootLength(std::wstring_view path) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSlash(path[2]))
    return 3;
  if (path.size() < 3 || !IsSlash(path[0]) || !IsSlash(path[1]) || IsSlash(path[2]))
    return 0;
  if (path[2] == L'?' || path[2] == L'.')
    return 0;  // a device form: left alone
  std::size_t server_end = 2;
  while (server_end < path.size() && !IsSlash(path[server_end]))
    ++server_end;
  if (server_end + 1 >= path.size())
    return 0;  // no share: not a path the file API can open
  std::size_t share_end = server_end + 1;
  while (share_end < path.size() && !IsSlash(path[share_end]))
    ++share_end;
  if (share_end == server_end + 1)
    return 0;
  return share_end < path.size() ? share_end + 1 : share_end;
}

}  // namespace

std::wstring SystemPath(std::wstring_view path) {
  const std::size_t root = RootLength(path);
  if (root == 0)
    return std::wstring(path);

  // The names after the root, with "." dropped and ".." taking back the name before it, as
  // the system reads a path that is not in the extended form. ".." never climbs above the root.
  std::vector<std::wstring_view> names;
  std::size_t start = root;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSlash(path[end]))
      ++end;
    const std::wstring_view name = path.substr(start, end - start);
    if (name == L"..") {
      if (!names.empty())
        names.pop_back();
    } else if (!name.empty() && name != L".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  const bool trailing_delimiter = IsSlash(path.back()) && !names.empty();

  std::wstring out;
  out.reserve(path.size() + 8);
  if (path[1] == L':') {
    out.append(L"\\\\?\\");
    out.append(path.substr(0, 2));
    out.push_back(L'\\');
  } else {
    out.append(L"\\\\?\\UNC\\");
    for (wchar_t c : path.substr(2, root - 2))
      out.push_back(IsSlash(c) ? L'\\' : c);
    if (!IsSlash(out.back()))
      out.push_back(L'\\');
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      out.push_back(L'\\');
    out.append(names[i]);
  }
  if (trailing_delimiter)
    out.push_back(L'\\');
  return out;
}

void AppendSystemPath(std::string_view path, std::wstring& out) {
  std::wstring wide;
  AppendWide(path, wide);
  out.append(SystemPath(wide));
}

}  // namespace oxl::platform
