// A test helper, not the program: opens the real main window, already driven through a search,
// for screenshots (tools/screenshot-windows.sh).
//   oxl_window_showcase PLACE_FILE ROOT FILTER [SOURCE [ROW...]]
// sets the search root and the filter, clicks "Chercher", chooses SOURCE as the source file,
// switches the listed rows off and rests the mouse on "Copier"; then writes the window's place
// on the screen ("left top right bottom") into PLACE_FILE and runs the window until it is
// closed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/wide_text_win32.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/form_icones_window.h"

int wmain(int argc, wchar_t** argv) {
  using namespace oxl::ui::win32;
  if (argc < 4)
    return 2;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  SystemDialogs dialogs;
  FormIconesWindow window(GetModuleHandleW(nullptr), dialogs);
  if (!window.Create())
    return 1;
  window.SetSearchRoot(oxl::platform::Utf8(argv[2]));
  SetWindowTextW(window.ControlHandle(kEditFiltre), argv[3]);
  window.Show(SW_SHOWNORMAL);
  SendMessageW(window.ControlHandle(kBitBtnSearch), BM_CLICK, 0, 0);
  if (argc > 4)
    window.SetSourceFile(oxl::platform::Utf8(argv[4]));
  for (int i = 5; i < argc; ++i) {
    const std::size_t row = static_cast<std::size_t>(std::wcstoul(argv[i], nullptr, 10));
    if (row < window.Form().FoundList().Count())
      window.Form().FoundList().Toggle(row);
  }
  RECT copy;
  GetWindowRect(window.ControlHandle(kBitBtnCopy), &copy);
  SetCursorPos((copy.left + copy.right) / 2, (copy.top + copy.bottom) / 2);

  RECT place;
  GetWindowRect(window.Handle(), &place);
  if (FILE* out = _wfopen(argv[1], L"wb")) {
    std::fprintf(out, "%ld %ld %ld %ld\n", place.left, place.top, place.right, place.bottom);
    std::fclose(out);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    window.Dispatch(message);
  CoUninitialize();
  return 0;
}
