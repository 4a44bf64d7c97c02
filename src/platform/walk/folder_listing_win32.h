// How the Windows folder readers read one folder: FindFirstFileExW with the basic information
// and large fetches, on the folder's whole path in the form the system takes at any length.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/walk/folder_listing.h"

namespace oxl::platform {

// Buffers reused from folder to folder by one reader.
struct FolderListingBuffers {
  std::wstring pattern;
  std::string name;
  WIN32_FIND_DATAW data;
};

// Reads the folder at `path` (UTF-8, with or without its final delimiter) into `out`, keeping
// the entries a walk with `filter` sees; folders that are links (reparse points) are marked as
// links. A link to the folder `tree_root` (a ResolvedFolderPath) or to a folder below it is left
// out: the walk of that tree lists the folder where it lies. False when the system refuses to
// enumerate it, or when its enumeration fails before the end of the folder.
bool ReadFolderListing(std::string_view path, EntryFilter filter, FolderListingBuffers& buffers,
                       FolderListing& out, const std::wstring* tree_root = nullptr);

}  // namespace oxl::platform
