// All that the file primitives (copy, delete, Replace) may say to the user: ask before a file is
// overwritten, and report a failure. The main window's interface derives from it; a primitive's
// signature shows that it can do nothing else to the user.
#pragma once

#include <string>

namespace oxl::core {

// The answers to the overwrite question; an answer "for all" holds until the command ends.
// kStop is Échap, or the box closed: no answer, the file stays and the command stops as Échap
// stops it anywhere else.
enum class OverwriteAnswer { kYes, kYesToAll, kNo, kNoToAll, kStop };

class FileOpsDialogue {
 public:
  virtual ~FileOpsDialogue() = default;

  // The destination `path` exists already: may the copy replace it? (yes / no)
  virtual bool ConfirmOverwrite(const std::string& path) = 0;
  // A copy or a deletion failed; the message names the path and the reason.
  virtual void ReportFileError(const std::string& message) = 0;

  // False for a view without a window, such as the command line: the system's file operations
  // then open no box of their own and leave the overwrite question and every failure report to
  // the view, since nobody would be there to click.
  virtual bool SystemDialogsAllowed() const { return true; }
};

}  // namespace oxl::core
