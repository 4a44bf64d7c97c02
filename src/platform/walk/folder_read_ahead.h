// Reads the folders of one tree ahead of a depth-first walk, several at a time on worker
// threads, and hands them to the walk exactly in the order a walk reading one folder at a time
// would meet them. On a share or a cold disk each folder costs round trips; with many reads in
// flight the walk waits for one round trip now and then instead of one per folder.
//
// The walk itself stays on its own thread: it asks for the root, then for each subfolder of the
// folder it is in, in listing order, and leaves folders as it goes back up, as with
// FolderTreeReader. Every rule of FolderTreeReader holds unchanged (which entries a walk sees,
// links never followed back up the walk, each folder entered through links at most once per
// walk, the first link met in the walk's order winning, and on Linux links counted only inside
// the root's tree). Workers only carry out reads; they never see the walk's tree of folders, nor
// what the walk collects.
//
// What is read ahead and not yet reached by the walk is bounded, and so are the handles kept
// open for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/walk/folder_reader.h"

namespace oxl::platform {

class FolderReadAhead {
 public:
  // While the walk waits for a folder that is not read yet, `while_waiting` runs about every
  // 50 ms; when it returns false the walk stops. `reads_in_flight` is at most how many folders
  // are read at the same time.
  FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                  std::function<bool()> while_waiting);
  // Stops the workers and waits for each of them to end.
  ~FolderReadAhead();
  FolderReadAhead(const FolderReadAhead&) = delete;
  FolderReadAhead& operator=(const FolderReadAhead&) = delete;

  // kSkipped: a folder the walk may not enter (a link back up the walk, or to a folder an
  // earlier link led to); kUnreadable: one that could not be opened or listed, at once or
  // midway; kNoHandleLeft: the process has no file handle left to open it with, even with every
  // other read ended and every handle kept for later given up. The walk cannot go on then.
  enum class Child { kOpened, kSkipped, kUnreadable, kNoHandleLeft, kStopped };

  // Reads the root (path ending with the delimiter) on a worker, as any other folder, and
  // starts reading below it; the calling thread waits as for any other folder. kUnreadable when
  // the root cannot be read, kNoHandleLeft when there is no handle to read it with, kStopped
  // when `while_waiting` returned false.
  Child OpenRoot(const std::string& path, const FolderListing*& out);

  // A subfolder of the innermost open folder: the folder entry `name` of its listing (`path`:
  // its full path with the delimiter). Subfolders are asked for in listing order; those passed
  // over are never entered, and what was read ahead below them is given up. kSkipped when it
  // may not be entered, kUnreadable when it cannot be read, kNoHandleLeft when there is no
  // handle to read it with (nothing is opened then); kStopped when `while_waiting` returned
  // false. The listing stays valid until the folder is closed.
  Child OpenChild(std::string_view name, const std::string& path, const FolderListing*& out);

  // Leaves the innermost open folder.
  void Close();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace oxl::platform
