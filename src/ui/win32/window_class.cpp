/*
 * Registers a window class by first asking the system whether the instance already has that name,
 * so no flag is kept here.
 */
#include "ui/win32/window_class.h"

namespace oxl::ui::win32 {

bool WindowClassRegistered(HINSTANCE instance, const wchar_t* name) {
  WNDCLASSEXW existing{};
  // The query fails unless the size is set first, and a registered class would then look absent.
  existing.cbSize = sizeof existing;
  return GetClassInfoExW(instance, name, &existing) != FALSE;
}

// The background is a system colour's index plus one, which a class accepts in place of a brush
// handle.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, HICON icon,
                         HICON small_icon) {
  // A repeated call with another procedure or icon changes nothing: the existing class stands.
  if (WindowClassRegistered(instance, name))
    return;
  // Size, style, procedure, extra bytes of class and window, program, icon, cursor,
  // background, menu, name, small icon.
  const WNDCLASSEXW window_class = {sizeof(WNDCLASSEXW),
                                    0,
                                    procedure,
                                    0,
                                    0,
                                    instance,
                                    icon,
                                    LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    nullptr,
                                    name,
                                    small_icon};
  RegisterClassExW(&window_class);
}

}  // namespace oxl::ui::win32
