// What decides whether a path may be handed to the Windows shell's file operations. The shell
// takes paths only in their plain form (never "\\?\"), in buffers of MAX_PATH characters, and
// while it deletes a folder it enters every folder inside, following links into what they lead
// to; beyond its buffers it fails or, under Wine, overruns them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace oxl::platform {

// The longest plain path handed to the shell, in UTF-16 units. Its buffers hold MAX_PATH
// characters with the NUL (the double NUL of a list needs one more); the plain form of a folder
// path is limited to MAX_PATH - 12 (room for an 8.3 name, as folder creation documents it).
// Keeping every path, file or folder, below that lower bound leaves room for what the shell adds
// itself: the "\*" with which it lists a folder it deletes and the list's second NUL.
inline constexpr std::size_t kShellPathLimit = MAX_PATH - 12 - 1;

// The length in UTF-16 units of `path` in the plain form the shell reads it: without its final
// delimiter, and made full first when it is relative, as the shell would make it.
std::size_t PlainPathLength(const std::string& path);

// True when the shell can take `path`: its plain form within kShellPathLimit.
bool ShellCanTake(const std::string& path);

// True when the shell may delete `path` whole: the path within its limit and, for a folder, every
// path inside too, with no link inside that it would follow. A folder link given itself is never
// handed to it either.
bool ShellCanDelete(const std::string& path);

// What a walk of the folder tree `folder` found, stopping at the first finding.
struct FolderTreeReach {
  bool beyond_limit = false;  // an entry's plain path is longer than the limit
  bool holds_link = false;    // an entry is a link (a reparse point): a junction, a symbolic link
  bool Plain() const { return !beyond_limit && !holds_link; }
};

// Walks the folder `folder` (UTF-8) with everything in it, never through a link, and tells
// whether some entry's plain path is longer than `limit` units or is a link. A folder that
// cannot be read is not looked into: what the shell would meet there, it reports itself.
FolderTreeReach SurveyFolderTree(const std::string& folder, std::size_t limit);

}  // namespace oxl::platform
