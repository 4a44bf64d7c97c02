// Where a folder lies, on Windows: the path the system resolves it to, every link on the way
// followed, so that a folder link can be told to lead inside the searched tree or out of it.
#pragma once

#include <optional>
#include <string>

namespace oxl::platform {

// The resolved path of the folder at `system_path` (as the file API takes it), in one spelling
// for every way there: links followed, the volume named by its letter or its share. Nothing when
// the folder cannot be opened.
std::optional<std::wstring> ResolvedFolderPath(const std::wstring& system_path);

// Whether `resolved` (a ResolvedFolderPath) is the folder `root` (another one) or lies below it,
// letter case aside as the file systems of Windows have it.
bool LiesWithin(const std::wstring& resolved, const std::wstring& root);

}  // namespace oxl::platform
