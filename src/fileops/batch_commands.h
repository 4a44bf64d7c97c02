// The three bulk commands behind "Copier", "Supprimer" and "Remplacer". Each acts on every
// active entry of the found list, showing how far it got, until Échap raises `stop`; then it
// shows one report of the failures, if any, and writes how many entries it handled into the
// count panel.
#pragma once

#include "core/main_view.h"
#include "core/stop_signal.h"
#include "search/found_list.h"

namespace oxl::fileops {

// Copies the source file into every active folder entry, under the source's own name.
void CopyFilesExecute(core::MainView& view, const search::FoundList& found,
                      const core::StopSignal& stop = core::StopSignal::Never());
// Deletes every active entry permanently, without a question.
void DeleteFilesExecute(core::MainView& view, const search::FoundList& found,
                        const core::StopSignal& stop = core::StopSignal::Never());
// Puts the source file in place of every active file entry, under the source's own name.
void ReplaceFilesExecute(core::MainView& view, const search::FoundList& found,
                         const core::StopSignal& stop = core::StopSignal::Never());

}  // namespace oxl::fileops
