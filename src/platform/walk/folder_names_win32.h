// The names in one folder with their attributes, read through the wide API: what the removal of
// a folder tree and the survey of a tree before a shell operation need to know of each entry.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace oxl::platform {

struct FolderName {
  std::wstring name;
  DWORD attributes;

  bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  // A junction, a folder or file symbolic link, or any other reparse point: what must be
  // removed as itself and never entered.
  bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Every entry of the folder `folder` but "." and "..". `folder` is in the form the file API
// takes (SystemPath), without its final delimiter. 0 when the folder was read, else the
// system's error; an empty folder of a drive's root may answer ERROR_FILE_NOT_FOUND, taken as
// empty.
DWORD ReadFolderNames(const std::wstring& folder, std::vector<FolderName>& out);

}  // namespace oxl::platform
