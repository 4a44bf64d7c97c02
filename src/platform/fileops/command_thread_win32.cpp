#include "platform/fileops/command_thread.h"

#include <objbase.h>

namespace oxl::platform {

// A thread the program made has entered no apartment yet; should it have, the shell still
// works in it, and only a successful entry is left again.
CommandThreadScope::CommandThreadScope()
    : entered_(
          SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
}

CommandThreadScope::~CommandThreadScope() {
  if (entered_)
    ::CoUninitialize();
}

}  // namespace oxl::platform
