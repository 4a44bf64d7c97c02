// What the program's own files in a folder stand for in a search. A copy being put in place is
// never the user's file; but where a run was cut off between setting a file aside and giving
// the name back, the old file or the whole copy under the program's own name is the listed file
// for the time being: the search lists it under the name it belongs to, so that the next
// command on that name puts it right (fileops/folder_at_hand.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/fileops/tree_scope.h"
#include "platform/walk/folder_listing.h"

namespace oxl::search {

// The name the file `name`, entry `index` of `listing`, is listed under: `name` itself for a
// file of the user's; for a file of the program's own, the name it belongs to when it is an old
// file or a whole copy that an ended run left, the folder lists no entry of that name and no
// earlier entry stands for it; otherwise nothing (empty): it is not listed.
std::string_view StandingName(const platform::FolderListing& listing, std::size_t index,
                              std::string_view name);

// True when the listed file `path` exists: under its name, or under a name of the program's own
// that stands for it.
bool ListedFileExists(const std::string& path);
// The same, asked beneath the scope's root by the folder's handle, as the commands reach their
// entries: a path longer than the system takes in one call is answered too.
bool ListedFileExists(const std::string& path, const platform::TreeScope& scope);
// True when the listed folder `path` (with its final delimiter) is a folder, asked that way.
bool ListedFolderExists(const std::string& path, const platform::TreeScope& scope);

}  // namespace oxl::search
