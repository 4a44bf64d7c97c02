// Placeholder until the bulk commands land.
#include "fileops/batch_commands.h"

namespace oxl::fileops {

void CopyFilesExecute(ui::MainView&, const search::FoundList&) {}
void DeleteFilesExecute(ui::MainView&, const search::FoundList&) {}
void ReplaceFilesExecute(ui::MainView&, const search::FoundList&) {}

}  // namespace oxl::fileops
