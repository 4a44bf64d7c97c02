// The handles the read-ahead keeps open on folders whose subfolders are still to be opened,
// within a budget: beyond it the outermost ones are given up, and a read that needs one of them
// again opens it anew from the nearest folder still open. Used by the walk's thread alone.
#pragma once

#include <cstddef>
#include <set>

#include "platform/walk/folder_read_ahead_node.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

class KeptHandles {
 public:
  KeptHandles(FolderSource& source, std::size_t budget) : source_(source), budget_(budget) {}

  // Gives `node` the open `handle`, giving up others beyond the budget.
  void Keep(ReadAheadNode& node, FolderHandle handle);
  // Closes the handle of `node`, if it holds one.
  void Close(ReadAheadNode& node);
  // Closes the handle of `node` once no read needs it any more.
  void ReleaseIfDone(ReadAheadNode& node);
  // Closes every handle that no read is using, when the process has none left.
  void ReleaseUnused();
  bool Empty() const { return holders_.empty(); }

 private:
  FolderSource& source_;
  const std::size_t budget_;
  std::set<ReadAheadNode*, OutermostFirst> holders_;
};

}  // namespace oxl::platform
