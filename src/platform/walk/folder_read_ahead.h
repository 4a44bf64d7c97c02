// Reads the folders of one tree for a depth-first walk, several at a time on worker threads
// ahead of the walk, and hands them to the walk exactly in the order a walk reading one folder
// at a time would meet them. On a share or a cold disk each folder costs round trips; with many
// reads in flight the walk waits for one round trip now and then instead of one per folder.
//
// The walk itself stays on its own thread: it asks for the root, then for each subfolder of the
// folder it is in, in listing order, and leaves folders as it goes back up. Its rules:
// - which entries a walk sees is the filter's (EntryFilter);
// - a folder already open further up the walk is never entered again, so a link (or a bind
//   mount) back into the walk's own ancestry ends there instead of looping;
// - each folder is entered through links at most once per walk, through the first link met in
//   the walk's order;
// - on Linux a folder link is neither listed nor followed; on Windows a link to a folder inside
//   the root's tree is not listed (the walk lists that folder where it lies), and one leading
//   out of it is followed.
// Workers only carry out reads, and so does the walk's thread when it reads a folder itself,
// the one same way (ReadAheadWorkers::Carry); they never see the walk's tree of folders, nor what
// the walk collects.
//
// What is read ahead and not yet reached by the walk is bounded, and so are the handles kept
// open for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/walk/folder_listing.h"

namespace oxl::platform {

class FolderSource;

class FolderReadAhead {
 public:
  // While the walk waits for a folder that is not read yet, `while_waiting` runs about every
  // 50 ms; when it returns false the walk stops. `reads_in_flight` is at most how many folders
  // are read at the same time; 0: nothing is read ahead, the walk's thread reads each folder
  // when it is asked for (the walk every other one is checked against).
  FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                  std::function<bool()> while_waiting);
  // The same on folders `source` reads instead of the system's.
  FolderReadAhead(std::unique_ptr<FolderSource> source, unsigned reads_in_flight,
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
