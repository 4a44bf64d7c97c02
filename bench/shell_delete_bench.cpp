// What the survey of a folder tree costs before the shell is handed its deletion, against the
// deletion itself by the shell and by the file API, on a tree of FOLDERS folders of FILES files
// made at PATH (a full path of a folder that does not exist yet), three rounds:
//   shell_delete_bench PATH FOLDERS FILES
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fileops/permanent_removal_win32.h"
#include "platform/fileops/shell_reach_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

using Clock = std::chrono::steady_clock;

void MakeTree(const std::wstring& top, int folders, int files) {
  ::CreateDirectoryW(top.c_str(), nullptr);
  for (int d = 0; d < folders; ++d) {
    const std::wstring folder = top + L"\\dossier" + std::to_wstring(d);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < files; ++i) {
      const std::wstring file = folder + L"\\fichier" + std::to_wstring(i) + L".txt";
      ::CloseHandle(
          ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
  }
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: shell_delete_bench PATH FOLDERS FILES\n");
    return 2;
  }
  const std::string top = argv[1];
  const std::wstring wide_top = oxl::platform::Wide(top);
  const int folders = std::atoi(argv[2]);
  const int files = std::atoi(argv[3]);
  for (int round = 0; round < 3; ++round) {
    MakeTree(wide_top, folders, files);
    Clock::time_point start = Clock::now();
    const bool plain = oxl::platform::SurveyFolderTree(top, oxl::platform::kShellPathLimit).Plain();
    const double survey = MillisecondsSince(start);

    std::wstring list = wide_top;
    list.push_back(L'\0');
    SHFILEOPSTRUCTW request = {};
    request.wFunc = FO_DELETE;
    request.pFrom = list.c_str();
    request.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    start = Clock::now();
    const int shell_result = ::SHFileOperationW(&request);
    const double shell = MillisecondsSince(start);

    MakeTree(wide_top, folders, files);
    start = Clock::now();
    const bool gone =
        oxl::platform::RemoveThroughFileApi(top, [](const std::string&, std::error_code) {});
    const double file_api = MillisecondsSince(start);
    std::printf(
        "%d folders x %d files: survey %.1f ms (%s), shell delete %.1f ms (result %d), "
        "file API delete %.1f ms (%s)\n",
        folders, files, survey, plain ? "shell may take it" : "not for the shell", shell,
        shell_result, file_api, gone ? "gone" : "left");
  }
  return 0;
}
