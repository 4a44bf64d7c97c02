// The three bulk commands behind "Copier", "Supprimer" and "Remplacer". Each acts on every
// active entry of the found list, showing how far it got, until Échap raises `stop`; then it
// shows one report of the failures, if any, writes how many entries it did into the count panel
// (an entry whose operation failed, or whose file a « Non » kept, is not done) and returns what
// it did with each.
#pragma once

#include <cstddef>
#include <string>

#include "core/main_view.h"
#include "core/stop_signal.h"
#include "fileops/command_outcome.h"
#include "search/found_list.h"

namespace oxl::fileops {

// How many entries of a command are in flight at once. On a share each entry waits mostly on
// the server's round trips: on a folder mirror answering after 1 ms, Copy of 200 entries took
// 0.39 s with 16 in flight, 0.28 s with 32, 0.23 s with 64 and no less with 128; on a local
// disk 64 cost nothing against 16. One gives the entries one after the other.
inline constexpr std::size_t kEntriesInFlight = 64;

// How many entries `command` (Copy, Delete or Replace) did, as its count panel says it:
// « 3 fichier(s) copié(s) ».
std::string DoneCount(core::Command command, std::size_t done);

// Copies the source file into every active folder entry, under the source's own name.
[[nodiscard]] CommandOutcome CopyFilesExecute(
    core::MainView& view, const search::FoundList& found,
    const core::StopSignal& stop = core::StopSignal::Never(),
    std::size_t in_flight = kEntriesInFlight);
// Deletes every active entry permanently, without a question.
[[nodiscard]] CommandOutcome DeleteFilesExecute(
    core::MainView& view, const search::FoundList& found,
    const core::StopSignal& stop = core::StopSignal::Never(),
    std::size_t in_flight = kEntriesInFlight);
// Puts the source file in place of every active file entry, under the source's own name.
[[nodiscard]] CommandOutcome ReplaceFilesExecute(
    core::MainView& view, const search::FoundList& found,
    const core::StopSignal& stop = core::StopSignal::Never(),
    std::size_t in_flight = kEntriesInFlight);

}  // namespace oxl::fileops
