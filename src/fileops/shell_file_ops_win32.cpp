// PLACEHOLDER, TO BE REPLACED by the Windows primitives over SHFileOperationW (see
// fileops/shell_file_ops.h): it only keeps the Windows build linking, and fails every operation.
#include "fileops/shell_file_ops.h"

namespace oxl::fileops {

bool SystemDeletePath(ui::MainView& view, const std::string& path) {
  view.ReportFileError("Suppression non disponible : « " + path + " »");
  return false;
}

CopyOutcome SystemCopyFile(ui::MainView& view, const std::string& source, const std::string&) {
  view.ReportFileError("Copie non disponible : « " + source + " »");
  return CopyOutcome::kFailed;
}

}  // namespace oxl::fileops
