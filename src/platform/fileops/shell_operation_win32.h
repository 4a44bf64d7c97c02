// The shell's file operation service, SHFileOperationW, for one path: a permanent deletion
// without a question, and a silent copy that leaves an overwrite to the shell's own question.
// With `boxes` false the shell shows nothing at all: no question, no progress, no error box.
#pragma once

#include <string>
#include <system_error>

namespace oxl::platform {

struct ShellResult {
  int result = 0;        // what SHFileOperationW returned: 0, a system error or one of its own
  bool aborted = false;  // the user answered « Non » or cancelled a question of the shell
};

// FO_DELETE with FOF_NOCONFIRMATION: nothing goes to the recycle bin. A read-only file is
// deleted as any other (the attribute is lifted first, and put back if the file stays).
ShellResult ShellDelete(const std::string& path, bool boxes);

// FO_COPY with FOF_SILENT: `dest` names the copy itself.
ShellResult ShellCopy(const std::string& source, const std::string& dest, bool boxes);

// Why the file API refuses what the shell could not do, asked without changing anything: the
// shell's own numbers name no reason ("general failure" at best), the file API's do. Nothing
// when the file API finds no fault.
std::error_code DeleteRefusal(const std::string& path);
std::error_code CopyRefusal(const std::string& source, const std::string& dest);

}  // namespace oxl::platform
