// A test helper, not the program: opens the real main window, already driven through a search,
// for screenshots.
//   oxl_window_showcase ROOT FILTER [SOURCE [ROW...]]
// sets the search root and the filter, clicks "Chercher", chooses SOURCE as the source file and
// switches the listed rows off, then runs the window until it is closed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cwchar>
#include <string>

#include "platform/wide_text_win32.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/form_icones_window.h"

int wmain(int argc, wchar_t** argv) {
  using namespace oxl::ui::win32;
  if (argc < 3)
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
  window.SetSearchRoot(oxl::platform::Utf8(argv[1]));
  SetWindowTextW(window.ControlHandle(kEditFiltre), argv[2]);
  window.Show(SW_SHOWNORMAL);
  SendMessageW(window.ControlHandle(kBitBtnSearch), BM_CLICK, 0, 0);
  if (argc > 3)
    window.SetSourceFile(oxl::platform::Utf8(argv[3]));
  for (int i = 4; i < argc; ++i) {
    const std::size_t row = static_cast<std::size_t>(std::wcstoul(argv[i], nullptr, 10));
    if (row < window.Form().FoundList().Count())
      window.Form().FoundList().Toggle(row);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    window.Dispatch(message);
  CoUninitialize();
  return 0;
}
