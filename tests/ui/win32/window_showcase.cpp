// A test helper, not the program: opens the real main window, already driven through a search,
// for screenshots (tools/screenshot-windows.sh).
//   oxl_window_showcase [--search-paused-after MS | --delete-gone COUNT | --copy-held-at ROW]
//                       PLACE_FILE ROOT FILTER [SOURCE [ROW...]]
// sets the search root and the filter, clicks "Chercher", chooses SOURCE as the source file,
// switches the listed rows off and rests the mouse on "Copier"; then writes the window's place
// on the screen ("left top right bottom") into PLACE_FILE and runs the window until it is
// closed.
// --search-paused-after MS: MS milliseconds into the walk, the walk is held where it is (the
// window goes on painting) and the place is written then: a search in progress.
// --delete-gone COUNT: after the search, the files of the first COUNT rows are removed from the
// disk and "Supprimer" is clicked: the failure report over the window.
// --copy-held-at ROW: after the search, SOURCE is copied into every folder found; the copy is
// held at row ROW, whose folder already holds a file of SOURCE's name, and the place is written
// then: a command in progress, its controls off and « Échap pour arrêter » beside its progress.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/text/wide_text_win32.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/form_icones_window.h"

namespace {

using oxl::ui::win32::FormIconesWindow;

FormIconesWindow* showcased = nullptr;
const wchar_t* place_file = nullptr;

void WritePlace(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
  if (FILE* out = _wfopen(place_file, L"wb")) {
    std::fprintf(out, "%ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
    std::fclose(out);
  }
}

void RunUntilClosed() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    showcased->Dispatch(message);
}

// Runs inside the walk, when it lets the window handle its events: the walk waits here, its
// progress on show, until the window is closed.
void CALLBACK HoldTheWalk(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  WritePlace(showcased->Handle());
  RunUntilClosed();
}

// The system's dialogs, but the overwrite question holds the command where it is until the
// window is closed, without showing itself.
class HoldingDialogs final : public oxl::ui::win32::SystemDialogs {
 public:
  bool hold = false;
  oxl::core::OverwriteAnswer AskOverwrite(HWND owner, const std::wstring& path) override {
    if (!hold)
      return SystemDialogs::AskOverwrite(owner, path);
    hold = false;
    WritePlace(showcased->Handle());
    RunUntilClosed();
    return oxl::core::OverwriteAnswer::kNo;
  }
};

void RestMouseOn(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace oxl::ui::win32;
  UINT search_paused_after = 0;
  std::size_t delete_gone = 0;
  long copy_held_at = -1;
  if (argc > 2 && std::wcscmp(argv[1], L"--copy-held-at") == 0) {
    copy_held_at = std::wcstol(argv[2], nullptr, 10);
    argc -= 2;
    argv += 2;
  } else if (argc > 2 && std::wcscmp(argv[1], L"--search-paused-after") == 0) {
    search_paused_after = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
    argc -= 2;
    argv += 2;
  } else if (argc > 2 && std::wcscmp(argv[1], L"--delete-gone") == 0) {
    delete_gone = std::wcstoul(argv[2], nullptr, 10);
    argc -= 2;
    argv += 2;
  }
  if (argc < 4)
    return 2;
  place_file = argv[1];
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  HoldingDialogs dialogs;
  FormIconesWindow window(GetModuleHandleW(nullptr), dialogs);
  if (!window.Create())
    return 1;
  window.SetSearchRoot(oxl::platform::Utf8(argv[2]));
  SetWindowTextW(window.ControlHandle(kEditFiltre), argv[3]);
  showcased = &window;
  window.Show(SW_SHOWNORMAL);
  if (search_paused_after > 0) {
    SetCursorPos(0, 0);  // away from the window: no hint over the progress
    SetTimer(nullptr, 0, search_paused_after, HoldTheWalk);
  }
  SendMessageW(window.ControlHandle(kBitBtnSearch), BM_CLICK, 0, 0);
  if (search_paused_after > 0) {
    CoUninitialize();
    return 0;  // the window was closed during the walk
  }
  if (argc > 4)
    window.SetSourceFile(oxl::platform::Utf8(argv[4]));
  for (int i = 5; i < argc; ++i) {
    const std::size_t row = static_cast<std::size_t>(std::wcstoul(argv[i], nullptr, 10));
    if (row < window.Form().FoundList().Count())
      window.Form().FoundList().Toggle(row);
  }
  if (copy_held_at >= 0 && argc > 4) {
    const auto& found = window.Form().FoundList();
    const std::wstring source = argv[4];
    const std::wstring name = source.substr(source.find_last_of(L'\\') + 1);
    if (static_cast<std::size_t>(copy_held_at) < found.Count()) {
      const std::wstring there =
          oxl::platform::Wide(found.Path(static_cast<std::size_t>(copy_held_at)));
      CopyFileW(source.c_str(), (there + name).c_str(), FALSE);
    }
    dialogs.hold = true;
    SetCursorPos(0, 0);  // away from the window: no hint over the progress
    SendMessageW(window.ControlHandle(kBitBtnCopy), BM_CLICK, 0, 0);
    CoUninitialize();
    return 0;  // the window was closed during the copy
  }
  if (delete_gone > 0) {
    const auto& found = window.Form().FoundList();
    for (std::size_t row = 0; row < delete_gone && row < found.Count(); ++row)
      DeleteFileW(oxl::platform::Wide(found.Path(row)).c_str());
    SetCursorPos(0, 0);
    PostMessageW(window.ControlHandle(kBitBtnDelete), BM_CLICK, 0, 0);
  } else if (search_paused_after == 0) {
    RestMouseOn(window.ControlHandle(kBitBtnCopy));
  }
  WritePlace(window.Handle());
  RunUntilClosed();
  CoUninitialize();
  return 0;
}
