// The floor for any tree walk on Windows: a bare recursive FindFirstFileExW walk (basic
// information, large fetch) over ROOT that counts entries and matches nothing, one folder at a
// time.
//
//   findfirst_walk ROOT [--threads N]
// --threads N: the subfolders of ROOT are shared out among N threads, each walking whole
// subtrees one folder at a time; no two threads ever read the same folder. It tells whether
// enumerations on several threads overlap at all: with N threads on a medium where each request
// waits, the time should fall about N times.
// The last line on standard error is "N entries in T ms", as walk_bench writes its own.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<unsigned long long> entries = 0;

// Counts the entries of `folder` (with its final delimiter); lists its subfolders in
// `subfolders` instead of walking them, when asked.
void Walk(const std::wstring& folder, std::vector<std::wstring>* subfolders = nullptr) {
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
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      continue;
    if (subfolders != nullptr)
      subfolders->push_back(folder + name + L"\\");
    else
      Walk(folder + name + L"\\");
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  unsigned threads = 0;
  if (argc == 4 && std::wstring(argv[2]) == L"--threads")
    threads = static_cast<unsigned>(std::wcstoul(argv[3], nullptr, 10));
  if (argc != 2 && threads == 0) {
    std::fprintf(stderr, "usage: findfirst_walk ROOT [--threads N]\n");
    return 2;
  }
  std::wstring root = argv[1];
  if (root.empty() || root.back() != L'\\')
    root.push_back(L'\\');
  const auto start = std::chrono::steady_clock::now();
  if (threads == 0) {
    Walk(root);
  } else {
    std::vector<std::wstring> subfolders;
    Walk(root, &subfolders);
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> walkers;
    for (unsigned i = 0; i < threads; ++i) {
      walkers.emplace_back([&] {
        for (std::size_t k = next++; k < subfolders.size(); k = next++)
          Walk(subfolders[k]);
      });
    }
    for (std::thread& walker : walkers)
      walker.join();
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  std::fprintf(stderr, "%llu entries in %lld ms\n", entries.load(), static_cast<long long>(ms));
  return 0;
}
