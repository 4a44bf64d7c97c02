// --skip: the entries a double-click would switch off before the command runs.
#pragma once

#include <string>
#include <vector>

#include "cli/console_view.h"
#include "ui/form_icones.h"

namespace oxl::cli {

// Switches off, as a double-click would, every entry that a --skip names: the entry's path as it
// is (--null, a script's own variable) or as a line of search writes it (escaped). False, after
// saying so, when one names no entry of the list, or names two different entries (a path as it
// is that is also another path's escaped line).
bool SwitchOffSkipped(ui::TFormIcones& form, ConsoleView& view,
                      const std::vector<std::string>& skips);

}  // namespace oxl::cli
