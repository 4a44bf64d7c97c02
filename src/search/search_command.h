// The Search command behind "Chercher".
#pragma once

#include <string_view>

#include "core/main_view.h"
#include "core/stop_signal.h"
#include "search/found_list.h"

namespace oxl::search {

// A filter with a dot in it searches files; one without, folders.
inline bool IsFileFilter(std::string_view filter) {
  return filter.find('.') != std::string_view::npos;
}

// Checks the filter, walks the tree below the search root in folder mode (filter without a dot)
// or file mode (filter with a dot), writes the count, refills the found list and sets which of
// Copy, Delete and Replace are available. While the walk runs it shows how far it got. If the
// window is closed, or Échap raises `stop`, during the walk, it returns without touching the
// list, its count or the commands' availability (after Échap, saying that the search stopped).
void SearchExecute(core::MainView& view, FoundList& found,
                   const core::StopSignal& stop = core::StopSignal::Never());

}  // namespace oxl::search
