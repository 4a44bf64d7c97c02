// Trees whose paths pass MAX_PATH, made and read through the wide API in the extended-length
// form: under Wine, std::filesystem (and so TempTree's own helpers) cannot reach them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace oxl::test {

// Creates the folder `path` (UTF-8, full) and every missing folder above it.
bool MakeFoldersWide(const std::string& path);
// Writes `content` into a new or emptied file at `path`, creating its folders.
bool WriteFileWide(const std::string& path, const std::string& content);
// What the file at `path` holds; nothing when it cannot be read.
std::optional<std::string> ReadFileWide(const std::string& path);
// True when an entry of any kind stands at `path`.
bool ExistsWide(const std::string& path);
// The names in the folder `path`, "." and ".." left out.
std::vector<std::string> NamesWide(const std::string& path);
// Removes `path` with everything in it; links met inside are removed as links, never entered.
void RemoveTreeWide(const std::string& path);

// A folder link at `link` to the folder `target`: a symbolic link where the system lets this
// user make one, else a junction, else, under Wine, which makes neither, a link of the Unix
// side (which Wine shows as a folder reparse point). False when none can be made.
bool MakeFolderLink(const std::string& link, const std::string& target);
// Removes a link made by MakeFolderLink, never what it leads to.
void RemoveFolderLink(const std::string& link);

}  // namespace oxl::test
