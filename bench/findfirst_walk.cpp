// The floor for any tree walk on Windows: a bare recursive FindFirstFileExW walk (basic
// information, large fetch) over ROOT that counts entries and matches nothing, one folder at a
// time.
//
//   findfirst_walk ROOT
// The last line on standard error is "N entries in T ms", as walk_bench writes its own.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

unsigned long long entries = 0;

void Walk(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE)
    return;
  do {
    const wchar_t* name = data.cFileName;
    if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')))
      continue;
    ++entries;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      Walk(folder + name + L"\\");
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: findfirst_walk ROOT\n");
    return 2;
  }
  std::wstring root = argv[1];
  if (root.empty() || root.back() != L'\\')
    root.push_back(L'\\');
  const auto start = std::chrono::steady_clock::now();
  Walk(root);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::fprintf(stderr, "%llu entries in %lld ms\n", entries, static_cast<long long>(ms));
  return 0;
}
