// The three bulk commands behind "Copier", "Supprimer" and "Remplacer". Each acts on every
// active entry of the found list and writes how many it handled into the count panel.
#pragma once

#include "core/main_view.h"
#include "search/found_list.h"

namespace oxl::fileops {

// Copies the source file into every active folder entry, under the source's own name.
void CopyFilesExecute(core::MainView& view, const search::FoundList& found);
// Deletes every active entry permanently, without a question.
void DeleteFilesExecute(core::MainView& view, const search::FoundList& found);
// Puts the source file in place of every active file entry, under the source's own name.
void ReplaceFilesExecute(core::MainView& view, const search::FoundList& found);

}  // namespace oxl::fileops
