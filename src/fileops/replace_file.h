// One entry of "Remplacer": the source file takes the place of a listed file without ever
// putting a file at risk. The source is copied beside the entry first; only a complete copy
// takes the entry's place.
#pragma once

#include <string>

#include "ui/main_view.h"

namespace oxl::fileops {

// Puts `source` in place of the listed `entry`, under the source's own name:
// - an entry that is the source itself (any spelling, a hard link, a link to it) is left alone;
// - the source goes under a temporary name into the entry's folder; if that copy fails, nothing
//   else happens and no temporary file is left;
// - with the same name, the copy is renamed over the entry in one step; with another name, an
//   existing file of the source's name is replaced only when the user says yes (otherwise the
//   entry too stays as it is), and the entry is deleted once the copy bears its name;
// - an entry that is a folder is deleted with its content and the copy takes its place (a
//   folder entry ending with the delimiter gets the copy inside the new, empty folder).
void ReplaceWithSource(ui::MainView& view, const std::string& source, const std::string& entry);

}  // namespace oxl::fileops
