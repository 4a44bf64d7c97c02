// OXL-Util for Windows: opens the main window and runs its messages until it is closed. The
// program takes no command-line arguments and saves nothing.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "ui/win32/dialogs.h"
#include "ui/win32/form_icones_window.h"

namespace {

int RunMessageLoop(oxl::ui::win32::FormIconesWindow& window) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0)
      return static_cast<int>(message.wParam);  // WM_QUIT: the window was closed
    if (got == -1)
      return 1;
    window.Dispatch(message);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&controls);
  // The folder picker is a shell dialog, which needs COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  int result = 1;
  {
    oxl::ui::win32::SystemDialogs dialogs;
    oxl::ui::win32::FormIconesWindow window(instance, dialogs);
    if (window.Create()) {
      window.Show(show_command);
      result = RunMessageLoop(window);
    }
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  return result;
}
