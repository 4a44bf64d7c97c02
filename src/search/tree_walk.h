// The two tree walkers of a search. Both walk depth-first and list entries in pre-order, in the
// file system's own order at each level, without sorting; a path matches when the filter occurs
// anywhere in it, case ignored.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "platform/walk/folder_stamp.h"
#include "search/found_paths.h"

namespace oxl::search {

// Runs the window's pending events; called once before each descent into a subfolder.
// Returns false when the walk must stop (the window is being closed).
using PendingEvents = std::function<bool()>;

// What a walk tells while it goes, besides the list it fills.
class WalkListener {
 public:
  // Each path, as soon as it is added to the list, so that it can be shown before the walk
  // ends.
  virtual void Found(std::string_view path) = 0;
  // Each folder (path with its delimiter) that could not be opened or listed, the root
  // included; the walk goes on without it. Folders read ahead only: the walk one folder at a
  // time cannot tell such a subfolder from one it may not enter.
  virtual void Unreadable(std::string_view folder) = 0;
  // The folder (path with its delimiter) that the walk could not open for want of a file
  // handle, with every other read ended and every handle it kept given up: the walk stops there.
  virtual void OutOfHandles(std::string_view folder) = 0;

 protected:
  ~WalkListener() = default;
};

// How a walk reads its folders.
struct WalkOptions {
  // How many folders may be read at the same time, ahead of the walk, on worker threads; the
  // walk still meets them in the same order. 0: one at a time on the calling thread.
  unsigned reads_in_flight = 32;
  // When set, counts the folders the walk has read and entered, for a view of its progress.
  std::size_t* folders_read = nullptr;
  // When set, told of what the walk finds and of the folders it cannot read.
  WalkListener* listener = nullptr;
  // When set, receives the stamp of each folder a listed entry lies in, and of each listed
  // folder, as the walk read it: the commands check against it that they act in those folders.
  platform::WalkedFolders* walked = nullptr;
};

// Appends the full path of every file at any depth below `folder` whose full path contains
// `filter`. Hidden and system folders are descended too; folders themselves are never listed.
// Returns false when `pending` stopped the walk, or when the process had no file handle left to
// read a folder with (told to the listener). While the walk waits for a folder that is being
// read, `pending` also runs about every 50 ms.
bool FindFilesContaining(std::string_view folder, std::string_view filter, FoundPaths& list,
                         const PendingEvents& pending, const WalkOptions& options = {});

// Appends, with a trailing delimiter, the full path of every visible folder at any depth below
// `folder` (itself excluded) whose full path contains `filter`. Hidden and system folders are
// neither listed nor descended. Returns false as FindFilesContaining does.
bool FindFoldersContaining(std::string_view folder, std::string_view filter, FoundPaths& list,
                           const PendingEvents& pending, const WalkOptions& options = {});

}  // namespace oxl::search
