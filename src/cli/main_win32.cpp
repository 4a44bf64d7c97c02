// oxl for Windows: the arguments are read as UTF-16, so that names outside the ANSI code page
// arrive whole, and become the program's UTF-8 text.
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/text/wide_text_win32.h"

int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(oxl::platform::Utf8(argv[i]));
  return oxl::cli::Run(arguments);
}
