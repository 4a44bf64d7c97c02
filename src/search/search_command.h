// The Search command behind "Chercher".
#pragma once

#include "core/main_view.h"
#include "search/found_list.h"

namespace oxl::search {

// Checks the filter, walks the tree below the search root in folder mode (filter without a dot)
// or file mode (filter with a dot), writes the count, refills the found list and sets which of
// Copy, Delete and Replace are available. If the window is closed during the walk, it returns
// without touching the list.
void SearchExecute(core::MainView& view, FoundList& found);

}  // namespace oxl::search
